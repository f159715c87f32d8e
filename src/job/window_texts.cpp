// The main window's texts, read from the text catalogue; this unit adds what is not a text of
// its own: joining captions, presence of menu items, key sequences, splitting hints.
#include "job/window_texts.h"

#include "edition/text_catalogue.h"

// The caption is the job name with the edition's coordinate suffix appended, and nothing between
// them.
std::string CoordinateJobCaption(const EditionProfile& p, const std::string& jobName) {
  return jobName + Text(p, TextId::CoordinateSuffix);
}

// A downloaded listing gets the listing suffix. A listing opened from a file does not, as
// JobFileCaption below shows.
std::string DownloadedListingCaption(const EditionProfile& p, const std::string& jobName) {
  return jobName + Text(p, TextId::ListingSuffix);
}

// Only a coordinate job gets a suffix. Any other kind of file shows the bare job name.
std::string JobFileCaption(const EditionProfile& p, DocumentKind kind, const std::string& jobName) {
  return kind == DocumentKind::CoordinateJob ? CoordinateJobCaption(p, jobName) : jobName;
}

std::string CountPrefix(const EditionProfile& p) { return Text(p, TextId::CountPrefix); }
std::string PointCountPrefix(const EditionProfile& p) { return Text(p, TextId::PointCountPrefix); }
// The count after Clear is built from the point-count prefix and the digit 0, without counting the
// table.
std::string ClearedCountText(const EditionProfile& p) { return PointCountPrefix(p) + "0"; }
std::string RowPrefix(const EditionProfile& p) { return Text(p, TextId::RowPrefix); }

// Columns 0 to 4 follow the table's order of name, code, N, E and Z. Any other column, the header
// row's neighbours included, gets an empty text.
std::string TableHeaderText(const EditionProfile& p, int col) {
  switch (col) {
    case 0: return Text(p, TextId::TableHeaderName);
    case 1: return Text(p, TextId::TableHeaderCode);
    case 2: return Text(p, TextId::TableHeaderN);
    case 3: return Text(p, TextId::TableHeaderE);
    case 4: return Text(p, TextId::TableHeaderZ);
    default: return std::string();
  }
}

// Each BoxText pairs the message with its box caption, in that order.
BoxText SaveChangesQuestion(const EditionProfile& p) {
  return {Text(p, TextId::SaveChangesQuestion), Text(p, TextId::SaveChangesCaption)};
}

BoxText OutOfRangeMessage(const EditionProfile& p) {
  return {Text(p, TextId::OutOfRangeMessage), Text(p, TextId::OutOfRangeCaption)};
}

BoxText NotFoundMessage(const EditionProfile& p) {
  return {Text(p, TextId::NotFoundMessage), Text(p, TextId::NotFoundCaption)};
}

BoxText DeleteQuestion(const EditionProfile& p) {
  return {Text(p, TextId::DeleteQuestion), Text(p, TextId::DeleteCaption)};
}

// The profile flag is returned as it stands, so whether Clear asks first is chosen per edition.
bool AsksBeforeClearing(const EditionProfile& p) { return p.ConfirmClear; }

BoxText ClearQuestion(const EditionProfile& p) {
  return {Text(p, TextId::ClearQuestion), Text(p, TextId::ClearCaption)};
}

std::string OpenDialogFilter(const EditionProfile& p) { return Text(p, TextId::OpenDialogFilter); }

std::string OpenDialogTitle(const EditionProfile& p) { return Text(p, TextId::OpenDialogTitle); }

// A coordinate job is saved under the same filter it is opened with, and only a listing has a save
// filter of its own.
std::string SaveDialogFilter(const EditionProfile& p, bool listing) {
  if (!listing) return OpenDialogFilter(p);
  return Text(p, TextId::SaveListingFilter);
}

std::string SaveDialogTitle(const EditionProfile& p) { return Text(p, TextId::SaveDialogTitle); }

MenuItemText MenuItemFor(const EditionProfile& p, MenuItemId id) {
  // An item is there where its caption is: the early English edition has no Tools menu.
  auto item = [&](TextId caption, const char* key) {
    if (!HasText(p, caption)) return MenuItemText{false, "", ""};
    return MenuItemText{true, Text(p, caption), key};
  };
  switch (id) {
    // Items given "" as key have no shortcut, top-level menus among them.
    case MenuItemId::Job: return item(TextId::MenuJob, "");
    case MenuItemId::JobNew: return item(TextId::MenuJobNew, "Ctrl+N");
    case MenuItemId::JobOpen: return item(TextId::MenuJobOpen, "Ctrl+O");
    case MenuItemId::JobSave: return item(TextId::MenuJobSave, "Ctrl+S");
    case MenuItemId::JobSaveAs: return item(TextId::MenuJobSaveAs, "");
    case MenuItemId::JobPrint: return item(TextId::MenuJobPrint, "Ctrl+P");
    case MenuItemId::JobImport: return item(TextId::MenuJobImport, "");
    case MenuItemId::JobExport: return item(TextId::MenuJobExport, "");
    case MenuItemId::JobExit: return item(TextId::MenuJobExit, "");
    case MenuItemId::Record: return item(TextId::MenuRecord, "");
    case MenuItemId::SortRec: return item(TextId::MenuSortRecords, "Ctrl+U");
    case MenuItemId::DelRec: return item(TextId::MenuDeleteRecord, "Ctrl+E");
    case MenuItemId::ClearRec: return item(TextId::MenuClearRecords, "Ctrl+L");
    case MenuItemId::Comm: return item(TextId::MenuComm, "");
    case MenuItemId::Receive: return item(TextId::MenuDownload, "F9");
    case MenuItemId::Send: return item(TextId::MenuUpload, "F10");
    case MenuItemId::Tools: return item(TextId::MenuTools, "");
    // This shortcut comes from the profile rather than a fixed sequence, so it may differ by
    // edition or be empty.
    case MenuItemId::DefDataForm: return item(TextId::MenuDefineExportFormat, p.UserFormatShortcut);
    case MenuItemId::Help: return item(TextId::MenuHelp, "");
    case MenuItemId::HelpAbout: return item(TextId::MenuHelpAbout, "");
  }
  // Reached only for a value outside the listed enumerators, which yields an absent item instead
  // of undefined text.
  return MenuItemText{false, "", ""};
}

std::string ToolButtonHint(const EditionProfile& p, ToolButtonId id) {
  switch (id) {
    case ToolButtonId::New: return Text(p, TextId::HintNew);
    case ToolButtonId::Save: return Text(p, TextId::HintSave);
    case ToolButtonId::Open: return Text(p, TextId::HintOpen);
    case ToolButtonId::Print: return Text(p, TextId::HintPrint);
    case ToolButtonId::Sort: return Text(p, TextId::HintSort);
    case ToolButtonId::Del: return Text(p, TextId::HintDelete);
    case ToolButtonId::Clear: return Text(p, TextId::HintClear);
    case ToolButtonId::Find: return Text(p, TextId::HintFind);
    // The Import and Export buttons take the download and upload hints, not import or export
    // texts.
    case ToolButtonId::Import: return Text(p, TextId::HintDownload);
    case ToolButtonId::Export: return Text(p, TextId::HintUpload);
  }
  // Reached only for a value outside the listed enumerators, which yields no hint.
  return std::string();
}

std::string SearchBoxHint(const EditionProfile& p) { return Text(p, TextId::SearchBoxHint); }

// A hint is split at its first bar. "Save|Saves the job" gives "Save" here and "Saves the job"
// from LongHint. A hint without a bar serves whole as both, and a second bar stays in the long
// part.
std::string ShortHint(const std::string& hint) {
  std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string LongHint(const std::string& hint) {
  std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}
