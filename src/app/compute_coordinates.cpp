// Compute coordinates: the listing goes through the import of the program's own listings, so
// the window computes what veltran-cli import --format listing writes.
#include "app/compute_coordinates.h"

#include "app/reduction_report_dialog.h"
#include "app/ui_services.h"
#include "exchange/exchange_formats.h"
#include "text/files.h"

namespace {

// The format name under which the exchange import reads the program's own listings.
constexpr ExchangeFormat kListing{"listing"};

}  // namespace

std::optional<ComputedJob> ComputeListingCoordinates(const EditionProfile& profile,
                                                     const std::vector<std::string>& lines,
                                                     CoordUnit unit, UiServices& ui,
                                                     QWidget* parent) {
  // Feet are used only where the edition lets the unit be chosen; in any other edition the Feet
  // option stays off whatever unit says.
  const bool feet =
      unit == CoordUnit::Feet && profile.CoordUnitChoice == CoordUnitChoiceKind::Selectable;
  // The lines are joined with CR LF into one text before being imported.
  ImportResult result =
      ImportJobLines(profile, kListing, JoinLinesCrLf(lines), ImportOptions{.Feet = feet});
  const ExchangeTexts texts = ExchangeTextsFor(profile);
  // A failed import, or one that yields no observations to reduce, shows the warning and then the
  // import's detail, and returns nothing.
  if (result.Status != ImportStatus::Imported || !result.Observations) {
    ui.Message(parent, QString::fromUtf8(texts.ImportErrorText),
               QString::fromUtf8(texts.ImportErrorTitle), UiServices::Icon::Warning);
    ui.ReportError(parent, result.Detail);
    return std::nullopt;
  }
  ComputedJob computed;
  computed.Job.StatusText = ImportStatusText(profile, result.Lines.size());
  computed.Job.Report = DescribeImport(profile, result);
  // Lines are moved out only after ImportStatusText and DescribeImport have read result, since
  // both use it.
  computed.Job.Lines = std::move(result.Lines);
  computed.Report = std::move(result.Observations->Report);
  return computed;
}

void ShowReductionReport(const EditionProfile& profile, const std::string& report,
                         const QString& fileName, UiServices& ui, QWidget* parent) {
  ReductionReportDialog dialog(profile, report, fileName, ui, parent);
  ui.ExecDialog(dialog);
}
