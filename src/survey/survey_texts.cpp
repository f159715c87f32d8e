// The report texts of the reduction in both languages.
#include "survey/survey_texts.h"

#include <stdexcept>
#include <vector>

#include "text/bytes.h"

namespace {

// One row per SurveyText, holding the id it must match and its UTF-8 text in each language;
// lookups go by position in kTexts, and the id serves only the order check in GbkColumns.
struct TextRow {
  SurveyText Id;
  const char* Chinese;
  const char* English;
};

// In the order of the enum: the table is checked against it once, when first used.
const TextRow kTexts[] = {
    {SurveyText::ReportTitle, "观测数据计算坐标", "Observations reduced to coordinates"},
    {SurveyText::NoCurvatureOrRefraction, "未加地球曲率和大气折光改正。",
     "No earth curvature or refraction correction is applied."},
    {SurveyText::ResultsInMetres, "坐标单位：米，保留三位小数。",
     "Coordinates in metres, three decimals."},
    {SurveyText::ResultsInFeet, "坐标单位：英尺，保留三位小数。",
     "Coordinates in feet, three decimals."},
    {SurveyText::StationSetup, "测站 %1（第%2行）：N %3  E %4  Z %5  仪器高 %6",
     "Station %1 (line %2): N %3  E %4  Z %5  instrument height %6"},
    {SurveyText::StationWithoutName, "（无名）", "(no name)"},
    {SurveyText::StationDiffersFromPoint,
     "  测站 %1（第%2行）与先前的同名点相差 N %3  E %4  Z %5，本站观测按设站坐标计算",
     "  Station %1 (line %2) differs from its point known before by N %3  E %4  Z %5; its "
     "observations use the set-up's coordinates"},
    {SurveyText::OrientedOnBacksight, "  后视 %1 定向：坐标方位角 %2，度盘读数 %3，定向改正 %4",
     "  Oriented on backsight %1: azimuth %2 from coordinates, circle reading %3, correction %4"},
    {SurveyText::OrientedOnEnteredAzimuth,
     "  后视 %1 定向：设站输入方位角 %2，度盘读数 %3，定向改正 %4",
     "  Oriented on backsight %1: azimuth %2 entered at set-up, circle reading %3, correction %4"},
    {SurveyText::OrientedOnFirstKnownPoint,
     "  以第一个已知点 %1 定向：坐标方位角 %2，度盘读数 %3，定向改正 %4",
     "  Oriented on %1, the first known point observed: azimuth %2, circle reading %3, "
     "correction %4"},
    {SurveyText::AnglesTakenAsAzimuths, "  无已知后视：水平角作为方位角使用（设站时已定向）",
     "  No known backsight: horizontal angles taken as azimuths (instrument oriented at set-up)"},
    {SurveyText::BacksightWithoutCoordinates, "  后视点 %1 无坐标",
     "  Backsight %1 has no coordinates"},
    {SurveyText::BacksightResidual, "  后视检核（第%1行）：平距差 %2，高差 %3",
     "  Backsight residual (line %1): horizontal distance %2, height %3"},
    {SurveyText::PointPolar, "  %1（第%2行）：极坐标计算", "  %1 (line %2): polar observation"},
    {SurveyText::PointMean, "  %1（第%2行）：%3次观测取平均，互差 N %4  E %5  Z %6",
     "  %1 (lines %2): mean of %3 observations, spread N %4  E %5  Z %6"},
    {SurveyText::PointFromFileAgrees, "  %1（第%2行）：保留文件中的坐标，计算值相差不超过5毫米",
     "  %1 (line %2): coordinates from the file kept, the reduction agrees within 5 mm"},
    {SurveyText::PointFromFileDiffers,
     "  %1（第%2行）：保留文件中的坐标，计算值相差 N %3  E %4  Z %5",
     "  %1 (line %2): coordinates from the file kept, the reduction differs by N %3  E %4  Z %5"},
    {SurveyText::PointComputedBefore,
     "  %1（第%2行）：已由测站 %3 算出，保留先前结果，本次相差 N %4  E %5  Z %6",
     "  %1 (line %2): computed before from station %3 and kept, this one differs by N %4  E %5  "
     "Z %6"},
    {SurveyText::CoordinatesFromFile, "文件中给出坐标的点：", "Coordinates taken from the file:"},
    {SurveyText::PointGiven, "  %1（第%2行）：已知坐标", "  %1 (line %2): given coordinates"},
    {SurveyText::PointByInstrument, "  %1（第%2行）：仪器计算的坐标",
     "  %1 (line %2): coordinates computed by the instrument"},
    {SurveyText::SkippedRecords, "未计算的记录：", "Skipped records:"},
    {SurveyText::SkippedRecord, "  第%1行：%2", "  line %1: %2"},
    {SurveyText::MoreSkippedRecords, "  另有 %1 条未计算的记录未列出",
     "  %1 more skipped records not listed"},
    {SurveyText::Summary, "测站 %1 个，计算点 %2 个，已知点 %3 个，未计算记录 %4 条",
     "stations: %1, points computed: %2, taken as given: %3, records skipped: %4"},
    {SurveyText::NotANumber, "不是数字：%1", "not a number: %1"},
    {SurveyText::FieldMissing, "缺少%1", "%1 missing"},
    {SurveyText::NotARecord, "不是本格式的记录", "not a record of this format"},
    {SurveyText::NoDistance, "%1 的观测没有距离", "observation of %1 has no distance"},
    {SurveyText::NoZenithAngle, "%1 的观测没有天顶距", "observation of %1 has no zenith angle"},
    {SurveyText::NoPointName, "没有点名", "no point name"},
    {SurveyText::BeforeAnyStation, "%1 的观测在设站之前", "observation of %1 before any station"},
    {SurveyText::StationWithoutCoordinates, "测站 %1 无坐标", "station %1 has no coordinates"},
    {SurveyText::PointGivenAgain, "再次给出 %1 的坐标，相差 %2，保留先前坐标",
     "%1 given again, differs by %2, the first kept"},
    {SurveyText::OutOfRange, "%1 的坐标超出范围", "coordinates of %1 out of range"},
    {SurveyText::BlockCutShort, "记录不完整", "record cut short"},
    {SurveyText::TargetWithoutObservation, "%1 没有观测值", "point %1 has no observation"},
    {SurveyText::ObservationWithoutTarget, "观测值前没有点名", "observation without a point"},
    {SurveyText::UnknownUnit, "未知单位：%1", "unknown unit: %1"},
};

// The row count; GbkColumns demands that each row's id equals its index, so a row added to or
// moved in the table or the enum without the other throws on first use.
constexpr std::size_t kTextCount = sizeof kTexts / sizeof kTexts[0];

// Each column converted to GBK once: the report asks for the same few texts for every point.
struct GbkColumns {
  std::vector<std::string> Chinese;
  std::vector<std::string> English;
  // Both columns are converted, English included, so every text comes out in the report's GBK
  // bytes whatever the language.
  GbkColumns() {
    for (std::size_t i = 0; i < kTextCount; ++i) {
      // The constructor runs inside a function-local static, so this throw leaves it unbuilt and
      // the next call to SurveyTextGbk tries again and throws again.
      if (static_cast<std::size_t>(kTexts[i].Id) != i) throw std::logic_error("text table order");
      Chinese.push_back(Utf8ToGbk(kTexts[i].Chinese));
      English.push_back(Utf8ToGbk(kTexts[i].English));
    }
  }
};

}  // namespace

const std::string& SurveyTextGbk(const EditionProfile& profile, SurveyText id) {
  // Built on the first call from any edition and shared afterwards; the language guarantees that
  // first construction happens once, even across threads.
  static const GbkColumns columns;
  // Any column other than Chinese takes the English one, so both English editions share it.
  const auto& column = profile.Texts == TextColumn::Chinese ? columns.Chinese : columns.English;
  // at() throws std::out_of_range for an id past the end of the table rather than reading beyond
  // it.
  return column.at(static_cast<std::size_t>(id));
}

std::string FillText(const std::string& pattern, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(pattern.size() + 32);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // At the last byte the next one reads as '\0', so a trailing '%' is copied as it is.
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    // A '%' before anything but 1–9, such as "%0" or "%%", is copied byte by byte.
    if (pattern[i] == '%' && next >= '1' && next <= '9') {
      const std::size_t index = static_cast<std::size_t>(next - '1');
      // A placeholder without a value, such as %3 given two values, is left out of the output;
      // values are never scanned, so a "%1" inside one stays literal.
      if (index < values.size()) out += values[index];
      // Steps past the digit, whether or not a value was put in its place.
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}
