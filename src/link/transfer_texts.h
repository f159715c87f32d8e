// The transfer dialog's texts per edition (UTF-8, for the screen only).
#pragma once

#include "edition/edition_profile.h"

struct TransferTexts {
  const char* Caption;
  const char* Waiting;         // statusLabel until the transfer ends
  const char* CounterCaption;  // Label2
  const char* CancelButton;    // cancelButton
  const char* DownloadEnded;   // the instrument sent its end byte
  const char* UploadEnded;     // the last record was confirmed
  const char* LineError;
  const char* EndedAfterRefusal;   // the instrument ended while a refused record was missing
  const char* AwaitingInstrument;  // an upload has had no answer for a while
  const char* RecordsToCheck;      // followed by the numbers of repeated and damaged records
  const char* PortWarningText;     // Chinese edition only: the port cannot be opened
  const char* PortWarningCaption;
};

TransferTexts TransferDialogTexts(const EditionProfile& profile);
