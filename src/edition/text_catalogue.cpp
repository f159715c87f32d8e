// The catalogue: a row per text, a column per edition. nullptr marks an edition without the
// menu, dialog or format the text belongs to.
#include "edition/text_catalogue.h"

#include <iterator>

namespace {

// Row: one text as each edition has it. A null column means that edition has no such text: Text
// then returns "" and HasText returns false. Cell finds a row by its position in kRows, not by
// searching for its Id. That works only because RowsFollowTheIds proves at compile time that each
// row's Id equals its position.
struct Row {
  // Cell never reads this field. It exists so that RowsFollowTheIds can check that the row stands
  // at the index its id converts to.
  TextId Id;
  // Read by Cell when profile.Texts is TextColumn::Chinese. Null means the Chinese edition lacks
  // the menu, dialog or format the text belongs to.
  const char* Chinese;
  // Read by Cell when profile.Texts is TextColumn::English.
  const char* English;
  // Read by Cell for TextColumn::EarlyEnglish. The switch in Cell breaks out for that value and
  // returns this column after the switch, so any TextColumn value the switch does not name also
  // lands here.
  const char* EarlyEnglish;
};

using T = TextId;

// Both English editions list a binary observation alike.
constexpr const char* kEnglishBinaryObservation =
    "  PT#：%1\n"
    "  ID：%2\n"
    "  HA：%3  VA： %4  SD： %5m\n"
    "  Stn：N: %6m   E：%7m   Z：%8m\n"
    "  Ins Ht：%9m\n"
    "  R Ht：%10m";

// One row per TextId, in the numeric order of the ids. A new text needs its enumerator and its row
// at the same position, or the static_assert below stops the build. Placeholders %1 to %99 are
// filled by FillPlaceholders from the caller's values, and numbers may appear in any order. For
// example, with values {P, C, N, E, Z, H}, ListingCoordinateLine becomes "Pt.:P Tgt.h:Hm N:Nm E:Em
// Z:Zm Code:C". In ListingBinaryObservation, "%10" is read as two digits and picks the tenth
// value, not the first value followed by "0".
constexpr Row kRows[] = {
    {T::CoordinateSuffix, "--全站仪坐标记录文件", "--TS Coord. data file", "--TS Coord. data file"},
    {T::ListingSuffix, "--全站仪测量文件", "--TS Meas. Data File", "--TS Meas. Data File"},
    {T::CountPrefix, "总数:", "Total:", "Total:"},
    {T::PointCountPrefix, "点号总数:", "Total:", "Total:"},
    {T::RowPrefix, "当前行:", "Row:", "Row:"},
    {T::TableHeaderName, " 点    名", "        PT", "        PT"},
    {T::TableHeaderCode, " 特 征 码", "        ID", "        ID"},
    {T::TableHeaderN, "      N", "             N", "             N"},
    {T::TableHeaderE, "       E", "             E", "             E"},
    {T::TableHeaderZ, "       Z", "             Z", "             Z"},

    // Intended: the full-width "？" of the English texts.
    {T::SaveChangesQuestion, "您要保存对工作文件所作的更改吗？",
     "The document has been changed.\nDo you want to save the changes？",
     "The document has been changed.\nDo you want to save the changes？"},
    // Intended: "Dromik", the early English caption of this and the delete and clear questions.
    {T::SaveChangesCaption, "提示", "Message", "Dromik"},
    // Intended: the full-width "！" of the English texts.
    {T::OutOfRangeMessage, "输入的坐标数据超出最大范围:\n(-999999.999m~9999999.999m)\n请重新输入!",
     "Over range！\nPlease input again.", "Over range！\nPlease input again."},
    {T::OutOfRangeCaption, "提示", "Warning", "Warning"},
    // Intended: the full-width "！" of the English texts.
    {T::NotANumberMessage, "输入的坐标数据不是数字!\n请重新输入!",
     "Not a number！\nPlease input again.", "Not a number！\nPlease input again."},
    // Intended: "No Found." in the early English edition.
    {T::NotFoundMessage, "当前文件中无此点号。", "No matched record found.", "No Found."},
    {T::NotFoundCaption, "提示", "Message", "Message"},
    {T::DeleteQuestion, "确定要删除该记录吗?", "Do you really want to delete this record?",
     "Do you really want to delete this record?"},
    {T::DeleteCaption, "确认", "Message", "Dromik"},
    {T::ClearQuestion, nullptr, nullptr, "Do you really want to delete all records?"},
    {T::ClearCaption, nullptr, nullptr, "Dromik"},
    // Intended: "Warnning".
    {T::WarningCaption, "警告", "Warnning", "Warnning"},
    {T::RecentFileMissing, "文件 %1 已不存在，已从最近使用的文件列表中删除。",
     "The file %1 no longer exists. It has been removed from the list of recent files.",
     "The file %1 no longer exists. It has been removed from the list of recent files."},

    {T::OpenDialogFilter, "全站仪坐标记录文件(*.BDT)|*.BDT|文本文件(*.TXT)|*.TXT",
     "TS coord. data file(*.BDT)|*.BDT|Text(*.TXT)|*.TXT",
     "TS coord. data file(*.BDT)|*.BDT|Text(*.TXT)|*.TXT"},
    {T::OpenDialogTitle, "打开", "Open", "Open"},
    {T::SaveListingFilter, "文本文件(*.TXT)|*.TXT", "Text file(*.TXT)|*.TXT", "Text(*.TXT)|*.TXT"},
    {T::SaveDialogTitle, "另存为", "Save as", "Save as"},

    // Captions keep their blanks, trailing ones included.
    {T::MenuJob, "文  件", "File", "File"},
    {T::MenuJobNew, "新    建 ", "New", "New"},
    {T::MenuJobOpen, "打    开", "Open", "Open"},
    {T::MenuJobSave, "保    存", "Save", "Save"},
    {T::MenuJobSaveAs, "另 存 为", "Save as...", "Save as"},
    {T::MenuJobPrint, "打    印", "Print", "Print"},
    {T::MenuJobImport, "导    入", "Import...", "Import"},
    {T::MenuJobExport, "导    出", "Export...", "Export"},
    {T::MenuJobExit, "退    出", "Exit", "Exit"},
    {T::MenuRecord, "记  录", "Record", "Record"},
    {T::MenuSortRecords, "整   理", "Update", "Update"},
    {T::MenuDeleteRecord, "删   除", "Erase", "Erase"},
    {T::MenuClearRecords, "清   空", "Clear", "Clear"},
    {T::MenuComm, "通  讯", "Communication", "Communication"},
    {T::MenuDownload, "接 收 ", "Download...", "Download"},
    {T::MenuUpload, "发 送 ", "Upload...", "Upload"},
    {T::MenuTools, "工  具", "Tools", nullptr},
    {T::MenuDefineExportFormat, "自定义导出数据格式", "Define Export Format...", nullptr},
    {T::MenuHelp, "帮  助", "Help", "Help"},
    {T::MenuHelpAbout, "关    于", "About Software...", "About Software"},

    // Intended: "Creat".
    {T::HintNew, "新建|新建工作文件", "New|Creat a new job file", "New|Creat a new job file"},
    {T::HintSave, "保存|工作文件存盘", "Save|Save the active job file",
     "Save|Save the active job file"},
    {T::HintOpen, "打开|打开一个工作文件", "Open|Open an existing job file",
     "Open|Open an existing job file"},
    {T::HintPrint, "打印|打印工作文件", "Print|Print the active job file",
     "Print|Print the active job file"},
    {T::HintSort, "整理|整理刷新点号记录", "Update|Update the record table",
     "Update|Update the record table"},
    {T::HintDelete, "删除|删除一条点号记录", "Erase|Erase a record", "Erase|Erase a record"},
    {T::HintClear, "清空|清空所有点号记录", "Clear|Clear all records", "Clear|Clear all records"},
    // Intended: "acording", the two blanks and the trailing blank.
    {T::HintFind, "查找|根据点号名查找点号", "Find|Find  record acording the name entered ",
     "Find|Find  record acording the name entered "},
    // Intended: the two blanks after "Download".
    {T::HintDownload, "接收|从全站仪输入文件", "Download|Download  data from total station",
     "Download|Download  data from total station"},
    // Intended: "total stations".
    {T::HintUpload, "发送|向全站仪输出文件", "Upload|Upload data to total stations",
     "Upload|Upload data to total stations"},
    // The English edition's search box has no hint.
    {T::SearchBoxHint, "键入点号名搜索", nullptr, "键入点号名搜索"},

    {T::MenuPlot, "点 位 图", "Plot", "Plot"},
    {T::HintPlot, "点位图|按坐标显示点位", "Plot|Show the points on a plan",
     "Plot|Show the points on a plan"},
    {T::PlotOneNotPlotted, "1 个点未绘出", "1 point not plotted", "1 point not plotted"},
    {T::PlotSomeNotPlotted, "%1 个点未绘出", "%1 points not plotted", "%1 points not plotted"},

    {T::AboutMaker, "VORK", nullptr, nullptr},
    {T::AboutProduct, "TAVIK", nullptr, nullptr},
    // The English title keeps its trailing blank.
    {T::AboutTitle, "全站仪通讯软件", "Total Station ", "Total Station "},
    {T::AboutSubtitle, nullptr, "Communication Software", "Communication Software"},
    {T::AboutSeries, "  适用于JLX系列全站仪", nullptr, nullptr},

    {T::OkButton, "确 定", "OK", "OK"},
    {T::CancelButton, "取消", "Cancel", "Cancel"},

    {T::TransferCaption, "数据传输", "Transfer data", "Transfer data"},
    // Intended: "转输" (not "传输") and "data.Please" without a blank.
    {T::TransferWaiting, "正在与全站仪转输数据，请稍候...", "Transferring the data.Please wait...",
     "Transferring the data.Please wait..."},
    {T::TransferCounterCaption, "已传输记录数", "Transferred:", "Transferred:"},
    {T::TransferCancel, "取 消", "Cancel", "Cancel"},
    // Intended: "转输" (not "传输").
    {T::DownloadEnded, "数据转输终止!", "Transfer terminated.", "Transfer terminated."},
    {T::UploadEnded, "数据传输结束!", "Transfer terminated.", "Transfer terminated."},
    // Intended: a plain "!" and then a full-width "！".
    {T::LineError, "通讯错误!请重新连接！", "Communication error!", "Communication error!"},
    {T::PortWarning, "无法打开串口！程序无法正常运行！", nullptr, nullptr},
    {T::DownloadEndedAfterRefusal, "被拒收的记录尚未重发，传输就已结束!",
     "Transfer ended before a refused record came again.",
     "Transfer ended before a refused record came again."},
    {T::AwaitingInstrument, "正在等待全站仪应答...", "Waiting for the instrument to answer...",
     "Waiting for the instrument to answer..."},
    {T::RecordsToCheck, "请核对记录:", "Records to check:", "Records to check:"},
    {T::UploadNotANumber, "点 %1 的坐标 %2=%3 不是数字，无法发送。",
     "Point %1: %2=%3 is not a number and cannot be sent.",
     "Point %1: %2=%3 is not a number and cannot be sent."},
    {T::UploadOutOfRange, "点 %1 的坐标 %2=%3 超出范围(-999999.999m~9999999.999m)，无法发送。",
     "Point %1: %2=%3 is out of range (-999999.999m~9999999.999m) and cannot be sent.",
     "Point %1: %2=%3 is out of range (-999999.999m~9999999.999m) and cannot be sent."},
    {T::UploadTooLong, "点 %1 的坐标 %2=%3 超过11个字符，无法发送。",
     "Point %1: %2=%3 is longer than 11 characters and cannot be sent.",
     "Point %1: %2=%3 is longer than 11 characters and cannot be sent."},

    {T::ListingBinaryObservation,
     "  点号名： %1\n"
     "  标识符： %2\n"
     "  水平角： %3 垂直角： %4 斜距： %5m\n"
     "  测站坐标： N: %6m   E：%7m   Z：%8m\n"
     "  仪器高： %9m\n"
     "  棱镜高： %10m",
     kEnglishBinaryObservation, kEnglishBinaryObservation},
    {T::ListingCoordinateLine, "Pt.:%1 Tgt.h:%6m N:%3m E:%4m Z:%5m Code:%2",
     "Pt.:%1 Tgt.h:%6m N:%3m E:%4m Z:%5m Code:%2", nullptr},
    {T::ListingCoordinateBlock, nullptr, nullptr,
     "  Pt.： %1  (Coord. data)\n"
     "  Code： %2\n"
     "  N： %3m  E： %4m  Z： %5m\n"
     "  Tgt.h： %6m"},
    {T::ListingDistanceLine, "Pt.:%1 Tgt.h:%6m HAR:%5 ZA:%4 Sdist:%3m Code:%2",
     "Pt.:%1 Tgt.h:%6m HAR:%5 ZA:%4 Sdist:%3m Code:%2", nullptr},
    {T::ListingDistanceBlock, nullptr, nullptr,
     "  Pt.： %1  (Dist. data)\n"
     "  Code： %2\n"
     "  Sdist： %3m  ZA： %4 HAR： %5\n"
     "  Tgt.h： %6m"},
    {T::ListingAngleLine, "Pt.:%1 Tgt.h:%5m HAR:%4 ZA:%3 Code:%2",
     "Pt.:%1 Tgt.h:%5m HAR:%4 ZA:%3 Code:%2", nullptr},
    {T::ListingAngleBlock, nullptr, nullptr,
     "  Pt.： %1  (Ang. data)\n"
     "  Code： %2\n"
     "  ZA： %3 HAR： %4\n"
     "  Tgt.h： %5m"},
    {T::ListingStationLine, "Pt.:%1 Ins.h:%6m N0:%3m E0:%4m Z0:%5m Code:%2",
     "Pt.:%1 Ins.h:%6m N0:%3m E0:%4m Z0:%5m Code:%2", nullptr},
    {T::ListingStationBlock, nullptr, nullptr,
     "  *Pt.： %1  (Stn. data)\n"
     "  Code： %2\n"
     "  N0： %3m  E0： %4m  Z0： %5m\n"
     "  Instr.h： %6m"},

    {T::SettingsCaption, "通讯设置", "Settings", nullptr},
    {T::SettingsGroup, "设  置", "Comm.Setting", nullptr},
    {T::PortLabel, "串  口", "Port", "Port"},
    {T::SettingsSpeedLabel, "波特率", "Baudrate", nullptr},
    {T::UnitUploadCaption, nullptr, "Convert coord.unit from", nullptr},
    {T::UnitDownloadCaption, nullptr, "Convert coord.unit to", nullptr},
    {T::UnitMetre, nullptr, "Meter", nullptr},
    {T::UnitFeet, nullptr, "Feet", nullptr},
    {T::SetupCaption, nullptr, nullptr, "Setup"},
    {T::SetupGroup, nullptr, nullptr, " Settings "},
    {T::SetupBaudRate, nullptr, nullptr, "Baud rate"},
    {T::SetupDataBits, nullptr, nullptr, "Data bits"},
    {T::SetupStopBits, nullptr, nullptr, "Stop bits"},
    {T::SetupParity, nullptr, nullptr, "Parity"},
    {T::SetupFlowControl, nullptr, nullptr, "Flow control"},

    {T::FilterTopconPts, "拓普康 GTS700/600/800 Points(*.pts)",
     "Topcon GTS-700/600/800 Coords(*.pts)", "Topcon GTS-700/600/800 Coords(*.pts)"},
    {T::FilterScs2002, "SCS2002 坐标文件(*.dat)", nullptr, nullptr},
    {T::FilterSv300, "SV300坐标文件(*.dat)", nullptr, nullptr},
    {T::FilterCass5, "CASS5.X文件(*.DAT)", nullptr, nullptr},
    {T::FilterCommaText, "文本文件(逗号分隔)(*.TXT)", "Text File(comma delimiter)(*.TXT)",
     "Text File(comma delimiter)(*.TXT)"},
    {T::FilterDxf, "AutoCAD DXF 文件(*.DXF)", "AutoCAD DXF File(*.DXF)", nullptr},
    {T::UserFormatFilterSuffix, "(自定义)", "(User's)", nullptr},
    {T::ExportTitle, "导出为", "Export", "Export"},
    {T::ImportTitle, "导入", "Import", "Import"},
    // Intended: "Importing Error" and the full-width "！".
    {T::ImportErrorText, "导入错误！", "Importing Error！", "Import Error！"},
    {T::Scs2002Refused, "数据格式不符，无法导入！", nullptr, nullptr},
    {T::ImportRecords, "点号记录 %1 个", "Records: %1", "Records: %1"},
    {T::ImportLinesWithoutRecord, "%1 行没有点名或坐标，不成为记录",
     "Lines without name or coordinate: %1", "Lines without name or coordinate: %1"},
    {T::ImportCutAtCapacity, "文件被截断：一个工作文件最多 %1 个记录",
     "The file was cut: a job holds at most %1 records",
     "The file was cut: a job holds at most %1 records"},
    {T::ImportTitleLine, "第一行像是列标题，已作为记录导入",
     "The first line looks like column titles; it was imported as a record",
     "The first line looks like column titles; it was imported as a record"},
    {T::ImportCharactersReplaced, "UTF-8 文件中有 %1 个字符 GBK 没有，已换成“?”",
     "Characters of the UTF-8 file that GBK lacks, written as \"?\": %1",
     "Characters of the UTF-8 file that GBK lacks, written as \"?\": %1"},

    {T::UserFormatFallbackName, "自定义数据格式", "Format defined by user", nullptr},
    {T::UserFormatDialogDefaultName, "自定义1", "Format defined by user", nullptr},
    {T::UserFormatCaption, "自定义数据格式", "Define export format", nullptr},
    // Intended: "Define fomat".
    {T::UserFormatGroup, "数据格式", "Define fomat", nullptr},
    {T::UserFormatField1, "字段1", "Field1", nullptr},
    {T::UserFormatField2, "字段2", "Field2", nullptr},
    {T::UserFormatField3, "字段3", "Field3", nullptr},
    {T::UserFormatField4, "字段4", "Field4", nullptr},
    {T::UserFormatField5, "字段5", "Field5", nullptr},
    {T::UserFormatPointItem, "点号", "Pt", nullptr},
    {T::UserFormatCodeItem, "特征码", "Code", nullptr},
    {T::UserFormatNameLabel, "数据格式名", "Format title", nullptr},
    {T::UserFormatExtensionLabel, "文件扩展名", "File extension", nullptr},
    {T::UserFormatSequenceCheck, "添加序号", "Add sequence number", nullptr},

    {T::PrintCoordinatesJobTitle, "打印全站仪坐标文件", "Printing coord. file",
     "Printing coord. file"},
    {T::PrintListingJobTitle, "打印文件", "Printing meas. file", "Printing meas. file"},
    {T::PrintBannerTitle, "全站仪坐标记录文件", "Coordinates      List", "Coordinates      List"},
    {T::PrintProgressText, "正在打印第 %1 页，共 %2 页", "Printing page %1 of %2",
     "Printing page %1 of %2"},
    {T::PrinterNotAccepting, "打印机 %1 不接受打印任务：%2",
     "The printer %1 is not accepting jobs: %2", "The printer %1 is not accepting jobs: %2"},
    {T::PrinterFailed, "打印机 %1 未能接收打印任务：%2",
     "The printer %1 did not take the printout: %2",
     "The printer %1 did not take the printout: %2"},
    {T::PrinterNotFound, "找不到打印机 %1：%2", "The printer %1 cannot be found: %2",
     "The printer %1 cannot be found: %2"},

    {T::TransferDetails, "详细信息", "Details", "Details"},
    {T::TransferSaveLog, "保存记录...", "Save log...", "Save log..."},
    {T::TransferClose, "关 闭", "Close", "Close"},
    {T::TransferLogTitle, "保存传输记录", "Save transfer log", "Save transfer log"},
    {T::TransferLogFilter, "传输记录(*.LOG)|*.LOG|文本文件(*.TXT)|*.TXT",
     "Transfer log(*.LOG)|*.LOG|Text(*.TXT)|*.TXT", "Transfer log(*.LOG)|*.LOG|Text(*.TXT)|*.TXT"},
    {T::PortMissing, "%1（未连接）", "%1 (missing)", "%1 (missing)"},
    {T::PortOpenFailed, "无法打开串口 %1：%2", "Cannot open the serial port %1: %2",
     "Cannot open the serial port %1: %2"},
    {T::PortPermissionHint,
     "用户须属于拥有该设备的用户组 %1（Debian 上为 dialout），加入后请重新登录。",
     "You must be in the group that owns the device, %1 (dialout on Debian); log in again after "
     "joining it.",
     "You must be in the group that owns the device, %1 (dialout on Debian); log in again after "
     "joining it."},

    // Observations of instruments reduced to coordinates.
    {T::FilterObservationsAuto, "全站仪观测数据(自动识别格式)(*)",
     "Observations, any instrument (found by content)(*)",
     "Observations, any instrument (found by content)(*)"},
    {T::FilterGsi, "徕卡 GSI 观测数据(*.gsi)", "Leica GSI observations(*.gsi)",
     "Leica GSI observations(*.gsi)"},
    {T::FilterSdr33, "索佳 SDR33 观测数据(*.sdr)", "Sokkia SDR33 observations(*.sdr)",
     "Sokkia SDR33 observations(*.sdr)"},
    {T::FilterRw5, "Carlson RW5 观测数据(*.rw5)", "Carlson RW5 observations(*.rw5)",
     "Carlson RW5 observations(*.rw5)"},
    {T::FilterNikonRaw, "尼康 RAW 观测数据(*.raw)", "Nikon RAW observations(*.raw)",
     "Nikon RAW observations(*.raw)"},
    {T::FilterGts7, "拓普康 GTS-7 观测数据(*.txt)", "Topcon GTS-7 observations(*.txt)",
     "Topcon GTS-7 observations(*.txt)"},
    {T::FilterObservationListing, "全站仪测量文件(观测数据)(*.TXT)",
     "TS Meas. Data File (observations)(*.TXT)", "TS Meas. Data File (observations)(*.TXT)"},
    {T::ObservationFormatUnknown, "无法识别文件格式（可识别：%1）",
     "The file is none of the observation formats read (%1)",
     "The file is none of the observation formats read (%1)"},
    {T::ObservationsNoneUsable, "文件中没有可用的 %1 观测数据",
     "The file holds no %1 observations that can be used",
     "The file holds no %1 observations that can be used"},
    {T::MenuComputeCoordinates, "计算坐标", "Compute coordinates...", "Compute coordinates"},
    {T::ReductionReportTitle, "坐标计算报告", "Reduction report", "Reduction report"},
    {T::ReductionReportSave, "保存报告...", "Save report...", "Save report..."},
    {T::ReductionReportSaveTitle, "保存坐标计算报告", "Save reduction report",
     "Save reduction report"},
    {T::ReductionReportFilter, "文本文件(*.TXT)|*.TXT", "Text(*.TXT)|*.TXT", "Text(*.TXT)|*.TXT"},
    // Exchange with CAD, civil design and GIS programs
    {T::FilterCadDxf, "CAD DXF 文件(按编码分层)(*.dxf)", "CAD DXF File(layers by code)(*.dxf)",
     nullptr},
    // The format belongs to an adapter, which decides where it is offered.
    {T::FilterLandXml, "LandXML 1.2 文件(*.xml)", "LandXML 1.2 File(*.xml)",
     "LandXML 1.2 File(*.xml)"},
    {T::ImportPointsWithoutName, "无点名的点 %1 个, 在文件中的序号: %2",
     "Points without a name (%1), their numbers in the file: %2",
     "Points without a name (%1), their numbers in the file: %2"},
    {T::ImportPointsWithoutCoordinates, "坐标无法读取的点 %1 个, 在文件中的序号: %2",
     "Points whose coordinates cannot be read (%1), their numbers in the file: %2",
     "Points whose coordinates cannot be read (%1), their numbers in the file: %2"},
    // Editing the table: undo, the clipboard, rows, marked values and jobs longer than the table.
    {T::MenuUndo, "撤  销", "Undo", "Undo"},
    {T::MenuRedo, "重  做", "Redo", "Redo"},
    {T::MenuCut, "剪  切", "Cut", "Cut"},
    {T::MenuCopy, "复  制", "Copy", "Copy"},
    {T::MenuPaste, "粘  贴", "Paste", "Paste"},
    {T::MenuInsertRow, "插入行", "Insert Row", "Insert Row"},
    {T::HintUndo, "撤销|撤销上一步修改", "Undo|Undo the last change", "Undo|Undo the last change"},
    {T::HintRedo, "重做|重做撤销的修改", "Redo|Redo the change undone",
     "Redo|Redo the change undone"},
    {T::MessageColumnNames, "点名|特征码|N|E|Z", "PT|ID|N|E|Z", "PT|ID|N|E|Z"},
    {T::CellInMessage, "第%1行 %2：%3（%4）", "Row %1, %2: %3 (%4)", "Row %1, %2: %3 (%4)"},
    {T::CellNotANumber, "不是数字", "not a number", "not a number"},
    {T::CellOutOfRange, "超出 -1000000m~10000000m", "outside -1000000 m to 10000000 m",
     "outside -1000000 m to 10000000 m"},
    {T::CellBadCharacter, "含逗号或控制字符", "holds a comma or a control character",
     "holds a comma or a control character"},
    {T::CellOutsideTable, "超出表格", "beyond the table", "beyond the table"},
    {T::CellMoreNotListed, "……另有 %1 个", "... and %1 more", "... and %1 more"},
    {T::PasteRefused, "以下数据不能粘贴，表格未作任何改动：",
     "Nothing was pasted: these values cannot go into the table.",
     "Nothing was pasted: these values cannot go into the table."},
    {T::MarkedCellsNote, "以下数据若手工输入将不被接受，现以红色标出；在您修改之前保持原样：",
     "These values would not be accepted if typed. They are shown in red and stay as they are "
     "until you edit them:",
     "These values would not be accepted if typed. They are shown in red and stay as they are "
     "until you edit them:"},
    {T::MarkedCellTip, "%1：来自文件，修改前保持原样", "%1: as read, kept until you edit it",
     "%1: as read, kept until you edit it"},
    {T::BadCharacterMessage, "点名和特征码不能含逗号或控制字符!\n请重新输入!",
     "A name or code cannot hold a comma or a control character.",
     "A name or code cannot hold a comma or a control character."},
    {T::DeleteRowsQuestion, "确定要删除从 %2 起的 %1 条记录吗?",
     "Do you really want to delete %1 records, from %2 on?",
     "Do you really want to delete %1 records, from %2 on?"},
    {T::ClearAllQuestion, "确定要删除全部记录吗?", "Do you really want to delete all records?",
     "Do you really want to delete all records?"},
    {T::InsertRowRefused, "表格最后一行不是空的，不能插入行。",
     "The last row of the table is not empty: no row can be inserted.",
     "The last row of the table is not empty: no row can be inserted."},
    {T::JobCutNote, "文件 %1 比表格多 %2 行（表格可容纳 %3 行），这些行未读入。",
     "The file %1 has %2 lines more than the table holds (%3). They were not loaded.",
     "The file %1 has %2 lines more than the table holds (%3). They were not loaded."},
    {T::SaveCutJobQuestion,
     "文件中还有 %1 行未读入表格。\n是：将这些行原样保留在文件末尾。\n否：只保存表格中的内容，"
     "另存为新文件。",
     "The file holds %1 lines that were not loaded into the table.\nYes: keep them at the end of "
     "the file as they are.\nNo: save only what the table shows, as a new file.",
     "The file holds %1 lines that were not loaded into the table.\nYes: keep them at the end of "
     "the file as they are.\nNo: save only what the table shows, as a new file."},
    {T::SaveAsCutJobQuestion,
     "原文件中还有 %1 行未读入表格。\n是：将这些行原样写在新文件末尾。\n否：只保存表格中的内容。",
     "The job's file holds %1 lines that were not loaded into the table.\nYes: write them at the "
     "end of the new file as they are.\nNo: save only what the table shows.",
     "The job's file holds %1 lines that were not loaded into the table.\nYes: write them at the "
     "end of the new file as they are.\nNo: save only what the table shows."},
    {T::UserFormatDuplicateField, "字段“%1”被选了两次，每个字段只能选一次。",
     "The field \"%1\" is chosen twice: choose each field once.", nullptr},
    {T::UserFormatEmptyName, "请输入格式名称。", "Please give the format a name.", nullptr},
    // The settings before a transfer, how a transfer ended, and the window's keyboard.
    {T::OutcomeReceived, "下载完成：收到 %1 条记录", "Download complete: %1 record%2 received",
     "Download complete: %1 record%2 received"},
    {T::OutcomeSent, "上传完成：发送 %1 条记录", "Upload complete: %1 record%2 sent",
     "Upload complete: %1 record%2 sent"},
    {T::OutcomeDownloadCancelled, "下载未完成：收到 %1 条记录后取消",
     "Download incomplete: cancelled after %1 record%2",
     "Download incomplete: cancelled after %1 record%2"},
    {T::OutcomeUploadCancelled, "上传未完成：发送 %1 条记录后取消",
     "Upload incomplete: cancelled after %1 record%2",
     "Upload incomplete: cancelled after %1 record%2"},
    {T::OutcomeDownloadLineError, "下载未完成：收到 %1 条记录后因通讯线路错误中断",
     "Download incomplete: ended by a line error after %1 record%2",
     "Download incomplete: ended by a line error after %1 record%2"},
    {T::OutcomeUploadLineError, "上传未完成：发送 %1 条记录后因通讯线路错误中断",
     "Upload incomplete: ended by a line error after %1 record%2",
     "Upload incomplete: ended by a line error after %1 record%2"},
    {T::OutcomePortNotOpened, "未传输：串口无法打开", "Nothing transferred: the port did not open",
     "Nothing transferred: the port did not open"},
    {T::OutcomeNotSendable, "上传中止：有记录无法发送，已发送 %1 条记录",
     "Upload stopped at a record that cannot be sent: %1 record%2 sent",
     "Upload stopped at a record that cannot be sent: %1 record%2 sent"},
    {T::OutcomeRefusedMissing, "下载未完成：被拒收的第 %3 条记录未重发，收到 %1 条记录",
     "Download incomplete: refused record %3 never came again, %1 record%2 received",
     "Download incomplete: refused record %3 never came again, %1 record%2 received"},
    {T::OutcomeNoAnswer, "上传未完成：全站仪无应答，已发送 %1 条记录",
     "Upload incomplete: the instrument stopped answering after %1 record%2",
     "Upload incomplete: the instrument stopped answering after %1 record%2"},
    {T::OutcomeResent, "，重发 %1 次", ", %1 resent", ", %1 resent"},
    {T::OutcomeRefused, "，拒收 %1 次", ", %1 refused", ", %1 refused"},
    {T::OutcomeFullStop, "。", ".", "."},
    {T::TransferStartOnInstrument, "请在全站仪上开始发送数据。", "Start sending on the instrument.",
     "Start sending on the instrument."},
    {T::TransferReadyInstrument, "请将全站仪设为接收数据状态。", "Set the instrument to receive.",
     "Set the instrument to receive."},
    // The coordinate-system chooser (the early English edition exports no such format).
    {T::SystemChooserTitle, "坐标系", "Coordinate System", nullptr},
    {T::SystemChooserExportPrompt, "作业坐标所属的坐标系（写入 %1）：",
     "The coordinate system of the job's coordinates, written into %1:", nullptr},
    {T::SystemChooserImportPrompt, "将 %1 中的点转换到作业的坐标系：",
     "Transform the points of %1 into the job's coordinate system:", nullptr},
    {T::SystemChooserSearch, "输入代码或名称中的词查找，如 4547 或 3度带 114",
     "Type a code or words of the name, e.g. 4547 or UTM 50N", nullptr},
    {T::SystemChooserCodeHeader, "代码", "Code", nullptr},
    {T::SystemChooserNameHeader, "名称", "Name", nullptr},
    {T::SystemChooserUnknown, "（未知坐标系）", "(unknown system)", nullptr},
    {T::SystemChooserAsInFile, "（按文件中的坐标系，不转换）", "(as in the file, no transform)",
     nullptr},
    {T::SystemChooserCount, "共 %2 个坐标系，显示 %1 个", "%1 of %2 systems shown", nullptr},
    {T::SystemsNotBuilt, "本程序未带坐标系支持",
     "this program was built without coordinate systems", nullptr},
    {T::SystemsNeededText, "%1格式需要作业的坐标系，但无法选择坐标系：%2",
     "The format %1 needs the job's coordinate system, and none can be chosen: %2", nullptr},
    {T::SystemsUnlistedExport, "无法列出坐标系（%1），文件将不带坐标系写出。",
     "Coordinate systems cannot be listed (%1): the file is written without one.", nullptr},
    {T::SystemsUnlistedImport, "无法列出坐标系（%1），点将按文件中的坐标读入，不作转换。",
     "Coordinate systems cannot be listed (%1): the points are read as the file has them.",
     nullptr},
    // GIS files through the GIS adapter: their file dialog entries and what their import reports.
    {T::FilterGeoPackage, "GeoPackage 文件(*.gpkg)", "GeoPackage File(*.gpkg)",
     "GeoPackage File(*.gpkg)"},
    {T::FilterShapefile, "Shapefile 文件(*.shp)", "Shapefile(*.shp)", "Shapefile(*.shp)"},
    {T::FilterKml, "KML 文件(*.kml)", "KML File(*.kml)", "KML File(*.kml)"},
    {T::FilterGeoJson, "GeoJSON 文件(*.geojson)", "GeoJSON File(*.geojson)",
     "GeoJSON File(*.geojson)"},
    {T::ImportPointsNotTransformed, "无法转换到作业坐标系的点 %1 个, 在文件中的序号: %2",
     "Points that cannot be transformed into the job's coordinate system (%1), their numbers in "
     "the file: %2",
     "Points that cannot be transformed into the job's coordinate system (%1), their numbers in "
     "the file: %2"},
    {T::ImportFeaturesNotPoints, "不是点而被跳过的要素 %1 个, 在文件中的序号: %2",
     "Features that are not points, skipped (%1), their numbers in the file: %2",
     "Features that are not points, skipped (%1), their numbers in the file: %2"},
    // The transfer log (the transfer dialog's Details).
    {T::LogStarted, "开始", "started", "started"},
    {T::LogDownload, "下载", "download", "download"},
    {T::LogUpload, "上传", "upload", "upload"},
    {T::LogDetailSeparator, "：", ": ", ": "},
    {T::LogRecordStored, "第 %1 条记录已接收（%2）", "record %1 stored (%2)",
     "record %1 stored (%2)"},
    {T::LogRecordSent, "第 %1 条记录已发送（%2）", "record %1 sent (%2)", "record %1 sent (%2)"},
    {T::LogRecordAgain, "第 %1 条记录重发（%2）", "record %1 again (%2)", "record %1 again (%2)"},
    {T::LogRecordRefused, "第 %1 条记录被拒收（%2）", "record %1 refused (%2)",
     "record %1 refused (%2)"},
    {T::LogRecordTimedOut, "第 %1 条记录超时（%2）", "record %1 timed out (%2)",
     "record %1 timed out (%2)"},
    {T::LogTimeOut, "超时", "time-out", "time-out"},
    {T::LogRecordNotSent, "第 %1 条记录未发送", "record %1 not sent", "record %1 not sent"},
    {T::LogCancelRequested, "请求取消", "cancel requested", "cancel requested"},
    {T::LogLineError, "通讯线路错误", "line error", "line error"},
    {T::LogEnded, "结束：%1，共 %2 条记录", "ended: %1, %2 record%3", "ended: %1, %2 record%3"},
    {T::LogEndInstrument, "全站仪发送了结束符", "the instrument sent its end byte",
     "the instrument sent its end byte"},
    {T::LogEndAllSent, "全部记录均已确认", "every record was confirmed",
     "every record was confirmed"},
    {T::LogEndCancelled, "已取消", "cancelled", "cancelled"},
    {T::LogEndPortNotOpened, "串口无法打开", "the port could not be opened",
     "the port could not be opened"},
    {T::LogEndRecordRefused, "有记录无法发送", "a record cannot be sent",
     "a record cannot be sent"},
    {T::LogEndAfterRefusal, "被拒收的记录未重发，全站仪即发送了结束符",
     "the instrument sent its end byte while a refused record was missing",
     "the instrument sent its end byte while a refused record was missing"},
    {T::LogEndNoAnswer, "全站仪停止应答", "the instrument stopped answering",
     "the instrument stopped answering"},
    {T::LogTypeBinaryCoordinate, "二进制坐标", "binary coordinate", "binary coordinate"},
    {T::LogTypeBinaryObservation, "二进制观测", "binary observation", "binary observation"},
    {T::LogTypeTextCoordinate, "文本坐标", "text coordinate", "text coordinate"},
    {T::LogTypeCoordinateObservation, "坐标观测", "coordinate observation",
     "coordinate observation"},
    {T::LogTypeDistanceObservation, "距离观测", "distance observation", "distance observation"},
    {T::LogTypeAngleObservation, "角度观测", "angle observation", "angle observation"},
    {T::LogTypeStationObservation, "测站观测", "station observation", "station observation"},
    {T::LogTypeRawObservation, "原始观测", "raw observation", "raw observation"},
    {T::LogRecordShort, "应收 %2 字节，只收到 %1 字节，拒收", "%1 of %2 bytes; refused",
     "%1 of %2 bytes; refused"},
    {T::LogBytesBehindSum, "校验和字节后多出 %1 字节", "%1 byte%2 behind its checksum byte",
     "%1 byte%2 behind its checksum byte"},
    {T::LogWrongSum, "校验和为 %1，数据累加和为 %2", "checksum %1, the bytes sum to %2",
     "checksum %1, the bytes sum to %2"},
    {T::LogFieldsDamaged, "校验和相符，但%1", "its checksum matches, but %1",
     "its checksum matches, but %1"},
    {T::LogSentAgainAfterRefusal, "拒收后全站仪重发了该记录",
     "the instrument sent it again after its refusal",
     "the instrument sent it again after its refusal"},
    {T::LogAcknowledgementLost, "与第 %1 条记录为同一点：确认信号丢失，再次存储",
     "the same point as record %1: its acknowledgement was lost; stored again",
     "the same point as record %1: its acknowledgement was lost; stored again"},
    {T::LogBytesForRequest, "收到 %1 字节而非请求，拒收", "%1 bytes in place of a request; refused",
     "%1 bytes in place of a request; refused"},
    {T::LogBytesForEcho, "收到 %1 字节而非回送的校验和，拒收",
     "%1 bytes in place of the echo; refused", "%1 bytes in place of the echo; refused"},
    {T::LogRequestForEcho, "收到请求而非回送的校验和，重发该记录",
     "a request in place of the echo; the record goes again",
     "a request in place of the echo; the record goes again"},
    {T::LogNoEcho, "未回送校验和，拒收", "no echo; refused", "no echo; refused"},
    {T::LogWrongEcho, "回送的校验和为 %1，记录累加和为 %2，拒收",
     "echo %1, the record sums to %2; refused", "echo %1, the record sums to %2; refused"},
    {T::LogNoAnswerEnds, "全站仪 %1 秒无应答，上传结束",
     "no answer from the instrument for %1 s; the upload ends",
     "no answer from the instrument for %1 s; the upload ends"},
    {T::LogNoAnswerWaits, "全站仪 %1 秒无应答，继续等待",
     "no answer from the instrument for %1 s; still waiting",
     "no answer from the instrument for %1 s; still waiting"},
    {T::LogDownloadPort, "下载，串口 %1，波特率 %2", "download, port %1, %2 baud",
     "download, port %1, %2 baud"},
    {T::LogUploadPort, "上传，串口 %1，波特率 %2", "upload, port %1, %2 baud",
     "upload, port %1, %2 baud"},
    // What the plot writes beside its points, and the control that chooses it.
    {T::PlotLabelNames, "点名", "Names", "Names"},
    {T::PlotLabelCodes, "特征码", "Codes", "Codes"},
    {T::PlotLabelHeights, "高程", "Heights", "Heights"},
    {T::PlotLabelsHint, "点旁标注：点名、特征码或高程（L 键切换）",
     "Beside the points: names, codes or heights (L switches)",
     "Beside the points: names, codes or heights (L switches)"},
};

// Lookup indexes the table by id, so the rows must stand in the order of the ids.
constexpr bool RowsFollowTheIds() {
  // The loop below indexes kRows from 0 to kTextIdCount - 1, so the two counts must match first. A
  // missing or extra row fails here, before any index could run past the end of the table.
  if (std::size(kRows) != kTextIdCount) return false;
  // Position i must hold the id whose numeric value is i. Two swapped rows would pass the count
  // check but fail here. Without this check, Cell would silently return the neighbouring text's
  // string.
  for (std::size_t i = 0; i < kTextIdCount; ++i)
    if (kRows[i].Id != static_cast<TextId>(i)) return false;
  // Reached only when the count matches and every row stands at its id's position, which is
  // exactly what Cell's direct indexing assumes.
  return true;
}
// Evaluated by the compiler. A misordered or missing row therefore becomes a build error instead
// of a wrong caption or message at run time.
static_assert(RowsFollowTheIds(), "one row per TextId, in the order of the ids");

// Cell: returns the raw column entry, nullptr included. Text and HasText both go through it, so
// they always agree on whether an edition has a text. An id outside 0 to kTextIdCount - 1, such as
// an integer cast to TextId, also yields nullptr. Text then turns it into "" and HasText into
// false, so it behaves like a text that no edition has.
const char* Cell(const EditionProfile& profile, TextId id) {
  // The id's numeric value is its row index. The static_assert above guarantees this for every
  // listed enumerator.
  const std::size_t index = static_cast<std::size_t>(id);
  // Guards against ids whose value lies beyond the table. Without this check, kRows[index] would
  // read past the end of the array.
  if (index >= kTextIdCount) return nullptr;
  // The columns point to string literals, which have static storage duration. Callers may
  // therefore keep the pointer that Text returns for the life of the program.
  const Row& row = kRows[index];
  // Editions share every row and differ only in which column this switch picks. Adding an edition
  // means adding a TextColumn value, a Row field and a case here. Otherwise the new value falls
  // through to the early English column.
  switch (profile.Texts) {
    case TextColumn::Chinese: return row.Chinese;
    case TextColumn::English: return row.English;
    // The switch uses break rather than return, so the single return after the switch serves both
    // this case and any TextColumn value not named above.
    case TextColumn::EarlyEnglish: break;
  }
  return row.EarlyEnglish;
}

}  // namespace

// Text: never returns null. A text the edition lacks comes back as an empty string literal, so
// callers can show or concatenate it without a check. For example, MenuTools under
// TextColumn::EarlyEnglish gives "". Because of this, a missing text cannot be told apart from an
// empty one through this function; HasText answers that question.
const char* Text(const EditionProfile& profile, TextId id) {
  const char* text = Cell(profile, id);
  // The fallback "" is a literal, so it is as long-lived as the table strings.
  return text ? text : "";
}

// HasText: true exactly when the edition's column is non-null. For example, ClearQuestion has text
// only in the early English column, so it is false for the Chinese and English editions and true
// for the early English one. AboutMaker is true only for the Chinese edition.
bool HasText(const EditionProfile& profile, TextId id) { return Cell(profile, id) != nullptr; }

// FillPlaceholders: builds a new string by copying text byte by byte and replacing each %n (n from
// 1 to 99, written with one or two digits) with values[n - 1]. A placeholder whose number exceeds
// values.size(), a "%0" and a lone "%" are all copied unchanged. Values that no placeholder uses
// are ignored. Example: "Printing page %1 of %2" with {"3", "7"} gives "Printing page 3 of 7".
std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values) {
  // Returns 0 to 9 for an ASCII digit at position at, and -1 past the end or for any other byte.
  // The bounds test lets the scan look ahead at the last one or two characters safely. The bytes
  // of multibyte UTF-8 characters are all 0x80 or above, so they never count as '%' or digits, and
  // Chinese text passes through intact.
  auto digit = [&text](std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
  };
  // The output grows as it goes. The input view is only read, so text may point into a table
  // literal.
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A number of 0 marks "no placeholder at i". It stays 0 unless a '%' followed by a digit from
    // 1 to 9 is found.
    std::size_t number = 0, length = 0;
    // Requiring a first digit greater than 0 keeps "%0" literal. For "%05", the '%' fails this
    // test and is copied, and then '0' and '5' are copied on the next iterations.
    if (text[i] == '%' && digit(i + 1) > 0) {
      number = static_cast<std::size_t>(digit(i + 1));
      length = 1;
      // A second digit is always taken when present, and a third never is. With twelve or more
      // values, "%123" becomes values[11] followed by "3". With only one value, "%12" is not read
      // as %1 plus "2": the number 12 fails the range test below, and all three bytes are copied.
      if (digit(i + 2) >= 0) {
        number = number * 10 + static_cast<std::size_t>(digit(i + 2));
        length = 2;
      }
    }
    // No placeholder (number 0) and a number above values.size() both take the else branch. In
    // that case only the '%' is copied here, and its digits follow as plain bytes on the next
    // iterations. With {"A"}, "%3" stays "%3".
    if (number >= 1 && number <= values.size()) {
      // The value is appended verbatim and never rescanned. A value that itself contains "%1"
      // therefore appears literally instead of being expanded again.
      out += values[number - 1];
      // This moves i onto the last digit of the placeholder. The loop's ++i then steps past it, so
      // '%' and its one or two digits are consumed in total.
      i += length;
    } else {
      // Plain bytes, including each byte of a UTF-8 sequence, are copied one at a time. Since '%'
      // and digits never occur inside such sequences, the sequences come out whole.
      out += text[i];
    }
  }
  // The result has the input's bytes except where placeholders were replaced. An empty text gives
  // an empty string whatever the values.
  return out;
}
