/*
 * Builds the one line a finished transfer leaves behind. The end text is chosen by direction and
 * by how the transfer ended. It is filled with the record count, a plural suffix and the refused
 * record's number, followed by any nonzero resend and refusal counts and the catalogue's full
 * stop.
 */
#include "link/transfer_outcome.h"

#include "edition/text_catalogue.h"

namespace {

// Normal ends share one text per direction, whichever way the instrument or upload finished; the
// other ends have one text for both directions.
TextId EndTextId(TransferDirection direction, TransferEnd end) {
  const bool download = direction == TransferDirection::Download;
  switch (end) {
    case TransferEnd::InstrumentEnded:
    case TransferEnd::AllSent: return download ? TextId::OutcomeReceived : TextId::OutcomeSent;
    case TransferEnd::Cancelled:
      return download ? TextId::OutcomeDownloadCancelled : TextId::OutcomeUploadCancelled;
    case TransferEnd::LineError:
      return download ? TextId::OutcomeDownloadLineError : TextId::OutcomeUploadLineError;
    case TransferEnd::PortNotOpened: return TextId::OutcomePortNotOpened;
    case TransferEnd::RecordRefused: return TextId::OutcomeNotSendable;
    case TransferEnd::EndedAfterRefusal: return TextId::OutcomeRefusedMissing;
    case TransferEnd::NoAnswer: return TextId::OutcomeNoAnswer;
  }
  return TextId::OutcomeReceived;
}

}  // namespace

std::string TransferOutcomeText(const EditionProfile& profile, TransferDirection direction,
                                const TransferResult& result, const TransferRetries& retries) {
  const std::string count = std::to_string(result.RecordCount);
  // English says "1 record", "2 records"; the Chinese texts have no plural.
  const std::string plural = result.RecordCount == 1 ? "" : "s";
  // Every end text is given the same three values: count, plural and refused record.
  std::string text = FillText(profile, EndTextId(direction, result.End), count, plural,
                              std::to_string(result.RefusedRecord));
  // When the port never opened nothing went over the line, so retry counts are left out.
  if (result.End != TransferEnd::PortNotOpened) {
    if (retries.Resent > 0)
      text += FillText(profile, TextId::OutcomeResent, std::to_string(retries.Resent));
    if (retries.Refused > 0)
      text += FillText(profile, TextId::OutcomeRefused, std::to_string(retries.Refused));
  }
  return text + Text(profile, TextId::OutcomeFullStop);
}
