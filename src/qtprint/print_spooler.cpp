/*
 * Sits between the print dialog and a PrintSpooler: QueueRefusal turns a queue's state into the
 * edition's text with the system's reason, SystemPrintSpooler yields the CUPS spooler only in a
 * build with CUPS, and SpoolJobFor gathers the queue name, the dialog's choices and the properties
 * dialog's options into a SpoolJob.
 */
#include "qtprint/print_spooler.h"

#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>

#include "edition/text_catalogue.h"

#ifdef VELTRAN_HAVE_CUPS
#include "qtprint/cups_print_spooler.h"
#endif

std::optional<std::string> QueueRefusal(PrintSpooler& spooler, const EditionProfile& profile,
                                        const std::string& printer) {
  std::string reason;
  switch (spooler.State(printer, &reason)) {
    case QueueState::Accepting: return std::nullopt;
    case QueueState::NotAccepting:
      return FillText(profile, TextId::PrinterNotAccepting, printer, reason);
    case QueueState::NotFound: return FillText(profile, TextId::PrinterNotFound, printer, reason);
  }
  // Reached only for a value outside the enumeration.
  return std::nullopt;
}

std::unique_ptr<PrintSpooler> SystemPrintSpooler() {
#ifdef VELTRAN_HAVE_CUPS
  return std::make_unique<CupsPrintSpooler>();
#else
  return nullptr;
#endif
}

namespace {

// Where Qt's CUPS support keeps the options set in the printer's properties dialog: name and
// value in turn.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

}  // namespace

SpoolJob SpoolJobFor(const QPrinter& printer, const std::string& title, std::string pdf) {
  SpoolJob job{printer.printerName().toStdString(), title, std::move(pdf), {}};
  // A name already present gets the new value, so later choices win: copies 3 from the properties
  // dialog become 2 when the print dialog asks for two.
  auto set = [&job](const std::string& name, const std::string& value) {
    for (auto& option : job.Options)
      if (option.first == name) {
        option.second = value;
        return;
      }
    job.Options.emplace_back(name, value);
  };
  if (QPrintEngine* engine = printer.printEngine()) {
    const QStringList pairs = engine->property(kCupsOptionsKey).toStringList();
    // Stops before a name with no value after it: five entries give two pairs.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
      set(pairs[i].toStdString(), pairs[i + 1].toStdString());
  }
  const QString media = printer.pageLayout().pageSize().key();
  if (!media.isEmpty()) set("media", media.toStdString());
  if (printer.copyCount() > 1) {
    set("copies", std::to_string(printer.copyCount()));
    set("collate", printer.collateCopies() ? "true" : "false");
  }
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: set("sides", "one-sided"); break;
    case QPrinter::DuplexLongSide: set("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: set("sides", "two-sided-short-edge"); break;
    // Auto sets nothing, leaving any sides option from the properties dialog in place.
    case QPrinter::DuplexAuto: break;
  }
  return job;
}
