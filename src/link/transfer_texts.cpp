// The transfer dialog's texts, from the text catalogue.
#include "link/transfer_texts.h"

#include "edition/text_catalogue.h"

TransferTexts TransferDialogTexts(const EditionProfile& p) {
  // Value-initialised, so every pointer is null until it is set from the catalogue below.
  TransferTexts t{};
  t.Caption = Text(p, TextId::TransferCaption);
  t.Waiting = Text(p, TextId::TransferWaiting);
  t.CounterCaption = Text(p, TextId::TransferCounterCaption);
  t.CancelButton = Text(p, TextId::TransferCancel);
  t.DownloadEnded = Text(p, TextId::DownloadEnded);
  t.UploadEnded = Text(p, TextId::UploadEnded);
  t.LineError = Text(p, TextId::LineError);
  // Only a download can end this way, so its download text is taken.
  t.EndedAfterRefusal = Text(p, TextId::DownloadEndedAfterRefusal);
  t.AwaitingInstrument = Text(p, TextId::AwaitingInstrument);
  t.RecordsToCheck = Text(p, TextId::RecordsToCheck);
  t.PortWarningText = Text(p, TextId::PortWarning);
  t.PortWarningCaption = Text(p, TextId::WarningCaption);
  return t;
}
