#include "job/window_texts.h"

namespace {

std::string Pick(const EditionProfile& p, const char* zh, const char* en,
                 const char* early = nullptr) {
  return EditionText(p, zh, en, early);
}

}  // namespace

std::string CoordinateSuffix(const EditionProfile& p) {
  return Pick(p, "--全站仪坐标记录文件", "--TS Coord. data file");
}

std::string ListingSuffix(const EditionProfile& p) {
  return Pick(p, "--全站仪测量文件", "--TS Meas. Data File");
}

std::string CoordinateJobCaption(const EditionProfile& p, const std::string& jobName) {
  return jobName + CoordinateSuffix(p);
}

std::string DownloadedListingCaption(const EditionProfile& p, const std::string& jobName) {
  return jobName + ListingSuffix(p);
}

std::string JobFileCaption(const EditionProfile& p, DocumentKind kind, const std::string& jobName) {
  return kind == DocumentKind::CoordinateJob ? CoordinateJobCaption(p, jobName) : jobName;
}

std::string CountPrefix(const EditionProfile& p) { return Pick(p, "总数:", "Total:"); }
std::string PointCountPrefix(const EditionProfile& p) { return Pick(p, "点号总数:", "Total:"); }
std::string ClearedCountText(const EditionProfile& p) { return PointCountPrefix(p) + "0"; }
std::string RowPrefix(const EditionProfile& p) { return Pick(p, "当前行:", "Row:"); }

std::string TableHeaderText(const EditionProfile& p, int col) {
  switch (col) {
    case 0: return Pick(p, " 点    名", "        PT");
    case 1: return Pick(p, " 特 征 码", "        ID");
    case 2: return Pick(p, "      N", "             N");
    case 3: return Pick(p, "       E", "             E");
    case 4: return Pick(p, "       Z", "             Z");
    default: return std::string();
  }
}

BoxText SaveChangesQuestion(const EditionProfile& p) {
  return {Pick(p, "您要保存对工作文件所作的更改吗？",
               "The document has been changed.\nDo you want to save the changes？"),
          Pick(p, "提示", "Message", "Dromik")};
}

BoxText OutOfRangeMessage(const EditionProfile& p) {
  return {Pick(p, "输入的坐标数据超出最大范围:\n(-999999.999m~9999999.999m)\n请重新输入!",
               "Over range！\nPlease input again."),
          Pick(p, "提示", "Warning")};
}

BoxText NotFoundMessage(const EditionProfile& p) {
  return {Pick(p, "当前文件中无此点号。", "No matched record found.", "No Found."),
          Pick(p, "提示", "Message")};
}

BoxText DeleteQuestion(const EditionProfile& p) {
  return {Pick(p, "确定要删除该记录吗?", "Do you really want to delete this record?"),
          Pick(p, "确认", "Message", "Dromik")};
}

bool AsksBeforeClearing(const EditionProfile& p) { return p.ConfirmClear; }

BoxText ClearQuestion(const EditionProfile& p) {
  return {Pick(p, "", "", "Do you really want to delete all records?"), Pick(p, "", "", "Dromik")};
}

std::string OpenDialogFilter(const EditionProfile& p) {
  return Pick(p, "全站仪坐标记录文件(*.BDT)|*.BDT|文本文件(*.TXT)|*.TXT",
              "TS coord. data file(*.BDT)|*.BDT|Text(*.TXT)|*.TXT");
}

std::string OpenDialogTitle(const EditionProfile& p) { return Pick(p, "打开", "Open"); }

std::string SaveDialogFilter(const EditionProfile& p, bool listing) {
  if (!listing) return OpenDialogFilter(p);
  return Pick(p, "文本文件(*.TXT)|*.TXT", "Text file(*.TXT)|*.TXT", "Text(*.TXT)|*.TXT");
}

std::string SaveDialogTitle(const EditionProfile& p) { return Pick(p, "另存为", "Save as"); }

MenuItemText MenuItemFor(const EditionProfile& p, MenuItemId id) {
  auto item = [&](const char* zh, const char* en, const char* early, const char* key) {
    return MenuItemText{true, Pick(p, zh, en, early), key};
  };
  switch (id) {
    case MenuItemId::Job: return item("文  件", "File", nullptr, "");
    case MenuItemId::JobNew: return item("新    建 ", "New", nullptr, "Ctrl+N");
    case MenuItemId::JobOpen: return item("打    开", "Open", nullptr, "Ctrl+O");
    case MenuItemId::JobSave: return item("保    存", "Save", nullptr, "Ctrl+S");
    case MenuItemId::JobSaveAs: return item("另 存 为", "Save as...", "Save as", "");
    case MenuItemId::JobPrint: return item("打    印", "Print", nullptr, "Ctrl+P");
    case MenuItemId::JobImport: return item("导    入", "Import...", "Import", "");
    case MenuItemId::JobExport: return item("导    出", "Export...", "Export", "");
    case MenuItemId::JobExit: return item("退    出", "Exit", nullptr, "Ctrl+X");
    case MenuItemId::Record: return item("记  录", "Record", nullptr, "");
    case MenuItemId::SortRec: return item("整   理", "Update", nullptr, "Ctrl+U");
    case MenuItemId::DelRec: return item("删   除", "Erase", nullptr, "Ctrl+E");
    case MenuItemId::ClearRec: return item("清   空", "Clear", nullptr, "Ctrl+L");
    case MenuItemId::Comm: return item("通  讯", "Communication", nullptr, "");
    case MenuItemId::Receive: return item("接 收 ", "Download...", "Download", "F9");
    case MenuItemId::Send: return item("发 送 ", "Upload...", "Upload", "F10");
    case MenuItemId::Tools:
      if (!p.HasUserFormat) return MenuItemText{false, "", ""};
      return item("工  具", "Tools", nullptr, "");
    case MenuItemId::DefDataForm:
      if (!p.HasUserFormat) return MenuItemText{false, "", ""};
      return item("自定义导出数据格式", "Define Export Format...", nullptr, p.UserFormatShortcut);
    case MenuItemId::Help: return item("帮  助", "Help", nullptr, "");
    case MenuItemId::HelpAbout: return item("关    于", "About Software...", "About Software", "");
  }
  return MenuItemText{false, "", ""};
}

std::string ToolButtonHint(const EditionProfile& p, ToolButtonId id) {
  switch (id) {
    case ToolButtonId::New: return Pick(p, "新建|新建工作文件", "New|Creat a new job file");
    case ToolButtonId::Save: return Pick(p, "保存|工作文件存盘", "Save|Save the active job file");
    case ToolButtonId::Open: return Pick(p, "打开|打开一个工作文件", "Open|Open an existing job file");
    case ToolButtonId::Print: return Pick(p, "打印|打印工作文件", "Print|Print the active job file");
    case ToolButtonId::Sort: return Pick(p, "整理|整理刷新点号记录", "Update|Update the record table");
    case ToolButtonId::Del: return Pick(p, "删除|删除一条点号记录", "Erase|Erase a record");
    case ToolButtonId::Clear: return Pick(p, "清空|清空所有点号记录", "Clear|Clear all records");
    case ToolButtonId::Find:
      return Pick(p, "查找|根据点号名查找点号", "Find|Find  record acording the name entered ");
    case ToolButtonId::Import:
      return Pick(p, "接收|从全站仪输入文件", "Download|Download  data from total station");
    case ToolButtonId::Export:
      return Pick(p, "发送|向全站仪输出文件", "Upload|Upload data to total stations");
  }
  return std::string();
}

std::string SearchBoxHint(const EditionProfile& p) {
  return Pick(p, "键入点号名搜索", "", "键入点号名搜索");
}

std::string ShortHint(const std::string& hint) {
  std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string LongHint(const std::string& hint) {
  std::size_t bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

AboutTexts AboutTextsFor(const EditionProfile& p) {
  if (p.AboutLayout == AboutLayoutKind::Picture)
    return {"VORK", "TAVIK", "全站仪通讯软件", "", "  适用于JLX系列全站仪", p.VersionText};
  return {"", "", "Total Station ", "Communication Software", "", p.VersionText};
}
