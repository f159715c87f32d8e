// Every text of the main window and its questions, per edition: captions, menus, hints, table
// header, status-bar prefixes, message boxes, dialog titles and filters. UTF-8; these texts go
// to the screen only.
#pragma once

#include <string>

#include "edition/edition_profile.h"
#include "job/document_types.h"

// Captions and status-bar texts.
std::string CoordinateJobCaption(const EditionProfile& profile, const std::string& jobName);
std::string DownloadedListingCaption(const EditionProfile& profile, const std::string& jobName);
// A job opened from its file or saved under a name: a coordinate job with the coordinate suffix,
// a listing by its name alone.
std::string JobFileCaption(const EditionProfile& profile, DocumentKind kind,
                           const std::string& jobName);
std::string CountPrefix(const EditionProfile& profile);       // Open, recount, table commands
std::string PointCountPrefix(const EditionProfile& profile);  // start-up with a file, import
std::string ClearedCountText(const EditionProfile& profile);
std::string RowPrefix(const EditionProfile& profile);

// Header row of the point table, leading blanks included.
std::string TableHeaderText(const EditionProfile& profile, int col);

// A message box: its text and caption.
struct BoxText {
  std::string Text;
  std::string Caption;
};
BoxText SaveChangesQuestion(const EditionProfile& profile);
BoxText OutOfRangeMessage(const EditionProfile& profile);
BoxText NotFoundMessage(const EditionProfile& profile);
BoxText DeleteQuestion(const EditionProfile& profile);
// Only the early English edition asks before clearing all records.
bool AsksBeforeClearing(const EditionProfile& profile);
BoxText ClearQuestion(const EditionProfile& profile);

// Open and Save As dialogs: filters in the "Description|*.EXT|..." form and titles.
std::string OpenDialogFilter(const EditionProfile& profile);
std::string OpenDialogTitle(const EditionProfile& profile);
std::string SaveDialogFilter(const EditionProfile& profile, bool listing);
std::string SaveDialogTitle(const EditionProfile& profile);

// Main menu: captions keep their inner and trailing blanks; shortcut in Qt's portable form
// ("Ctrl+N", "F9"), empty when the item has none.
enum class MenuItemId {
  Job,
  JobNew,
  JobOpen,
  JobSave,
  JobSaveAs,
  JobPrint,
  JobImport,
  JobExport,
  JobExit,
  Record,
  SortRec,
  DelRec,
  ClearRec,
  Comm,
  Receive,
  Send,
  Tools,
  DefDataForm,
  Help,
  HelpAbout,
};
struct MenuItemText {
  bool Present;
  std::string Caption;
  std::string Shortcut;
};
MenuItemText MenuItemFor(const EditionProfile& profile, MenuItemId id);

// Tool bar buttons, left to right, and their hints "tooltip|status-bar text".
enum class ToolButtonId { New, Save, Open, Print, Sort, Del, Clear, Find, Import, Export };
std::string ToolButtonHint(const EditionProfile& profile, ToolButtonId id);
// The search box's hint; empty in the English edition.
std::string SearchBoxHint(const EditionProfile& profile);

// The parts of a hint: before "|" for the tooltip, after it for the status bar (the whole hint
// when it has no "|").
std::string ShortHint(const std::string& hint);
std::string LongHint(const std::string& hint);
