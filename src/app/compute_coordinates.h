// Compute coordinates for the main window: the observation listing on screen (downloaded or
// opened) reduced to a coordinate job, and the window that shows the reduction's report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "app/exchange_commands.h"
#include "edition/edition_profile.h"
#include "job/document_types.h"

class QWidget;
class UiServices;

struct ComputedJob {
  ImportedJob Job;     // the job's lines and what the import of them says
  std::string Report;  // the reduction's report, GBK
};

// Reduces the listing's lines (the program's own listing: blocks and raw record lines), in feet
// where the job's unit is feet and the edition lets the user choose it. Empty when the listing
// holds nothing to compute: the warning and the reason have been shown then.
std::optional<ComputedJob> ComputeListingCoordinates(const EditionProfile& profile,
                                                     const std::vector<std::string>& lines,
                                                     CoordUnit unit, UiServices& ui,
                                                     QWidget* parent);

// The report window, until the surveyor closes it; `fileName` is offered when saving.
void ShowReductionReport(const EditionProfile& profile, const std::string& report,
                         const QString& fileName, UiServices& ui, QWidget* parent);
