// The text catalogue: which edition has which text, no text written twice, and texts whose
// exact bytes are easy to get wrong.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition_profile.h"
#include "edition/text_catalogue.h"
#include "exchange/format_table.h"
#include "text/bytes.h"

namespace {

using T = TextId;
using Feature = std::function<bool(const EditionProfile&)>;

// A format counts as offered when the edition can either export or import it.
bool OffersFormat(const EditionProfile& p, ExchangeFormat format) {
  return EditionOffersExport(p, format) || EditionOffersImport(p, format);
}

// The format is captured by value, so the returned predicate stays usable after this call returns,
// as the map built below needs.
Feature Offers(ExchangeFormat format) {
  return [format](const EditionProfile& p) { return OffersFormat(p, format); };
}

// The texts that belong to something not every edition has, with what decides it. Every other
// text is in all three editions.
std::map<TextId, Feature> FeatureTexts() {
  // Each predicate says whether an edition has a feature; the map below ties every
  // edition-dependent text to one of them.
  const Feature userFormat = [](const EditionProfile& p) { return p.HasUserFormat; };
  const Feature confirmClear = [](const EditionProfile& p) { return p.ConfirmClear; };
  const Feature picture = [](const EditionProfile& p) {
    return p.AboutLayout == AboutLayoutKind::Picture;
  };
  // This is the exact opposite of the picture test above, so each edition has either the maker,
  // product and series texts or the subtitle, never both.
  const Feature twoTitles = [](const EditionProfile& p) {
    return p.AboutLayout != AboutLayoutKind::Picture;
  };
  const Feature settingsForm = [](const EditionProfile& p) {
    return p.SettingsDialog != SettingsDialogKind::PortComponentSetup;
  };
  // Again the opposite of settingsForm: each edition shows either the settings form texts or the
  // port setup dialog texts.
  const Feature setupDialog = [](const EditionProfile& p) {
    return p.SettingsDialog == SettingsDialogKind::PortComponentSetup;
  };
  const Feature unitChoice = [](const EditionProfile& p) {
    return p.CoordUnitChoice == CoordUnitChoiceKind::Selectable;
  };
  const Feature portWarning = [](const EditionProfile& p) {
    return p.PortOpenFailure == PortOpenFailureKind::WarningBox;
  };
  const Feature scs2002Import = [](const EditionProfile& p) {
    return EditionOffersImport(p, ExchangeFormat::Scs2002);
  };
  const Feature oneLine = [](const EditionProfile& p) {
    return p.TextObservationForm == TextObservationFormKind::OneLine;
  };
  const Feature labelledBlock = [](const EditionProfile& p) {
    return p.TextObservationForm == TextObservationFormKind::LabelledBlock;
  };
  // No profile field decides it: the English edition simply has no hint on its search box.
  const Feature searchHint = [](const EditionProfile& p) { return p.Id != EditionId::English; };

  // Each id is assigned here at most once; a later assignment to the same id would replace the
  // earlier predicate without notice.
  std::map<TextId, Feature> features;
  for (TextId id :
       {T::MenuTools, T::MenuDefineExportFormat, T::UserFormatFilterSuffix,
        T::UserFormatFallbackName, T::UserFormatDialogDefaultName, T::UserFormatCaption,
        T::UserFormatGroup, T::UserFormatField1, T::UserFormatField2, T::UserFormatField3,
        T::UserFormatField4, T::UserFormatField5, T::UserFormatPointItem, T::UserFormatCodeItem,
        T::UserFormatNameLabel, T::UserFormatExtensionLabel, T::UserFormatSequenceCheck,
        T::UserFormatDuplicateField, T::UserFormatEmptyName})
    features[id] = userFormat;
  for (TextId id : {T::ClearQuestion, T::ClearCaption}) features[id] = confirmClear;
  for (TextId id : {T::AboutMaker, T::AboutProduct, T::AboutSeries}) features[id] = picture;
  features[T::AboutSubtitle] = twoTitles;
  for (TextId id : {T::SettingsCaption, T::SettingsGroup, T::SettingsSpeedLabel})
    features[id] = settingsForm;
  for (TextId id : {T::SetupCaption, T::SetupGroup, T::SetupBaudRate, T::SetupDataBits,
                    T::SetupStopBits, T::SetupParity, T::SetupFlowControl})
    features[id] = setupDialog;
  for (TextId id : {T::UnitUploadCaption, T::UnitDownloadCaption, T::UnitMetre, T::UnitFeet})
    features[id] = unitChoice;
  features[T::PortWarning] = portWarning;
  features[T::Scs2002Refused] = scs2002Import;
  features[T::SearchBoxHint] = searchHint;
  for (TextId id : {T::ListingCoordinateLine, T::ListingDistanceLine, T::ListingAngleLine,
                    T::ListingStationLine})
    features[id] = oneLine;
  for (TextId id : {T::ListingCoordinateBlock, T::ListingDistanceBlock, T::ListingAngleBlock,
                    T::ListingStationBlock})
    features[id] = labelledBlock;
  // Each file-filter text follows whether its format is offered in either direction, not only for
  // export.
  features[T::FilterTopconPts] = Offers(ExchangeFormat::TopconPts);
  features[T::FilterScs2002] = Offers(ExchangeFormat::Scs2002);
  features[T::FilterSv300] = Offers(ExchangeFormat::Sv300);
  features[T::FilterCass5] = Offers(ExchangeFormat::Cass5);
  features[T::FilterCommaText] = Offers(ExchangeFormat::CommaText);
  features[T::FilterDxf] = Offers(ExchangeFormat::AutocadDxf);
  features[T::FilterCadDxf] = Offers(ExchangeFormat::CadDxf);
  // The formats that carry a coordinate system are offered by the editions that exchange files
  // with GIS and design programs: all but the early English edition.
  const Feature systems = [](const EditionProfile& p) { return p.Id != EditionId::EarlyEnglish; };
  for (TextId id : {T::SystemChooserTitle, T::SystemChooserExportPrompt,
                    T::SystemChooserImportPrompt, T::SystemChooserSearch,
                    T::SystemChooserCodeHeader, T::SystemChooserNameHeader, T::SystemChooserUnknown,
                    T::SystemChooserAsInFile, T::SystemChooserCount, T::SystemsNotBuilt,
                    T::SystemsNeededText, T::SystemsUnlistedExport, T::SystemsUnlistedImport})
    features[id] = systems;
  return features;
}

std::vector<TextId> AllIds() {
  std::vector<TextId> ids;
  // Ids are made by casting every index below kTextIdCount, which holds only while TextId values
  // run contiguously from zero.
  for (std::size_t i = 0; i < kTextIdCount; ++i) ids.push_back(static_cast<TextId>(i));
  return ids;
}

const EditionProfile& Chinese() { return EditionProfileFor(EditionId::Chinese); }
const EditionProfile& English() { return EditionProfileFor(EditionId::English); }

// Every id is checked against every edition, so a text that only some editions have needs an entry
// in FeatureTexts as well as in the catalogue.
TEST(TextCatalogue, EachEditionHasTheTextsOfWhatItHas) {
  const std::map<TextId, Feature> features = FeatureTexts();
  for (TextId id : AllIds()) {
    for (const EditionProfile* p : AllEditionProfiles()) {
      const auto feature = features.find(id);
      // An id missing from the feature map is expected in every edition; otherwise its predicate
      // decides.
      const bool expected = feature == features.end() || feature->second(*p);
      SCOPED_TRACE(std::string(p->DirName) + ", text " + std::to_string(static_cast<int>(id)));
      EXPECT_EQ(HasText(*p, id), expected);
      // Presence and text go together: a present text is never empty, and an absent one reads as
      // the empty string rather than failing.
      if (expected)
        EXPECT_STRNE(Text(*p, id), "");
      else
        EXPECT_STREQ(Text(*p, id), "");
    }
  }
}

// Texts absent from every edition all give the same row, so at most one id may be absent
// everywhere.
TEST(TextCatalogue, NoTextIsWrittenTwice) {
  // A row is its text in each edition, absence included.
  std::map<std::vector<std::pair<bool, std::string>>, TextId> seen;
  for (TextId id : AllIds()) {
    // The row key holds presence and bytes for each edition in the order AllEditionProfiles gives
    // them, so two ids clash only when they match in all editions at once.
    std::vector<std::pair<bool, std::string>> row;
    for (const EditionProfile* p : AllEditionProfiles())
      row.emplace_back(HasText(*p, id), Text(*p, id));
    // On a clash, emplace leaves the map unchanged and returns the earlier entry, whose id the
    // failure message names beside the new one.
    const auto [at, inserted] = seen.emplace(row, id);
    EXPECT_TRUE(inserted) << "texts " << static_cast<int>(at->second) << " and "
                          << static_cast<int>(id) << " are the same: " << Text(English(), id)
                          << " / " << Text(Chinese(), id);
  }
}

TEST(TextCatalogue, IdsOutsideTheCatalogueHaveNoText) {
  // TextId::Count names no text in the catalogue; both lookups must answer it with absence and the
  // empty string.
  EXPECT_FALSE(HasText(English(), TextId::Count));
  EXPECT_STREQ(Text(English(), TextId::Count), "");
}

struct Spot {
  const char* What;
  EditionId Edition;
  TextId Id;
  // Compared with EXPECT_STREQ, so every byte counts, trailing blanks and misspellings included.
  const char* Expected;
};

class TextCatalogueBytes : public ::testing::TestWithParam<Spot> {};

TEST_P(TextCatalogueBytes, AreExact) {
  const Spot& s = GetParam();
  EXPECT_STREQ(Text(EditionProfileFor(s.Edition), s.Id), s.Expected);
}

// Each instance is named by its What field, so a failure points at the text that was checked.
INSTANTIATE_TEST_SUITE_P(
    Spots, TextCatalogueBytes,
    ::testing::Values(
        // Full-width marks (GBK A3 A1, A3 BF) in the English texts.
        Spot{"OverRangeFullWidthExclamation", EditionId::English, T::OutOfRangeMessage,
             "Over range\xEF\xBC\x81\nPlease input again."},
        Spot{"SaveQuestionFullWidthQuestionMark", EditionId::EarlyEnglish, T::SaveChangesQuestion,
             "The document has been changed.\nDo you want to save the changes\xEF\xBC\x9F"},
        Spot{"ImportErrorEarly", EditionId::EarlyEnglish, T::ImportErrorText,
             "Import Error\xEF\xBC\x81"},
        // Spelling and blanks kept as the editions show them.
        Spot{"WarningCaptionMisspelt", EditionId::English, T::WarningCaption, "Warnning"},
        Spot{"NotFoundEarly", EditionId::EarlyEnglish, T::NotFoundMessage, "No Found."},
        Spot{"FindHintBlanks", EditionId::English, T::HintFind,
             "Find|Find  record acording the name entered "},
        Spot{"MenuNewTrailingBlank", EditionId::Chinese, T::MenuJobNew, "新    建 "},
        Spot{"HeaderName", EditionId::English, T::TableHeaderName, "        PT"},
        Spot{"BannerTitle", EditionId::EarlyEnglish, T::PrintBannerTitle, "Coordinates      List"},
        Spot{"GroupTypo", EditionId::English, T::UserFormatGroup, "Define fomat"},
        // The two count prefixes differ in Chinese only.
        Spot{"CountPrefixChinese", EditionId::Chinese, T::CountPrefix, "总数:"},
        Spot{"PointCountPrefixChinese", EditionId::Chinese, T::PointCountPrefix, "点号总数:"},
        Spot{"PointCountPrefixEnglish", EditionId::English, T::PointCountPrefix, "Total:"},
        // The early English edition's own captions.
        Spot{"SaveCaptionEarly", EditionId::EarlyEnglish, T::SaveChangesCaption, "Dromik"},
        Spot{"DeleteCaptionChinese", EditionId::Chinese, T::DeleteCaption, "确认"},
        Spot{"ClearQuestionEarly", EditionId::EarlyEnglish, T::ClearQuestion,
             "Do you really want to delete all records?"},
        Spot{"PortWarningChinese", EditionId::Chinese, T::PortWarning,
             "无法打开串口！程序无法正常运行！"},
        Spot{"UnitCaptionUpload", EditionId::English, T::UnitUploadCaption,
             "Convert coord.unit from"}),
    [](const auto& info) { return std::string(info.param.What); });

struct FillCase {
  const char* What;
  std::string Text;
  std::vector<std::string> Values;
  std::string Expected;
};

TEST(FillPlaceholders, PutsEachValueInItsPlaceOnce) {
  // Ten values make %10 resolvable, which shows that a two-digit number is read whole rather than
  // as %1 followed by 0.
  const std::vector<std::string> ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  const FillCase cases[] = {
      {"inOrder", "%1 of %2", {"3", "17"}, "3 of 17"},
      {"outOfOrder", "%2=%1", {"x", "N"}, "N=x"},
      {"twice", "%1-%1", {"7"}, "7-7"},
      {"valueHoldingAPlaceholder", "%1: %2", {"/tmp/%2", "%1 gone"}, "/tmp/%2: %1 gone"},
      {"numberWithoutValue", "%1 %3", {"a"}, "a %3"},
      {"percentSignsThatAreNoPlaceholders", "100% %0 %", {"a"}, "100% %0 %"},
      {"tenthValue", "%10/%1", ten, "j/a"},
      {"twoDigitsWithoutValue", "%12", {"a", "b"}, "%12"},
      {"gbk", Utf8ToGbk("第 %1 页：%2"), {"3", Utf8ToGbk("测点")}, Utf8ToGbk("第 3 页：测点")},
  };
  // Substitution is one pass over the template: text put in from a value is not scanned again, so
  // %2 inside the first value stays literal. Numbers with no value, %0 and a % without digits are
  // left as written, and GBK bytes around placeholders pass through unchanged.
  for (const FillCase& c : cases)
    EXPECT_EQ(FillPlaceholders(c.Text, c.Values), c.Expected) << c.What;
}

TEST(FillText, FillsTheEditionsText) {
  // FillText looks up the edition's text and fills its placeholders in argument order: the device
  // path first, then the reason.
  EXPECT_EQ(FillText(Chinese(), T::PortOpenFailed, "/dev/ttyS0", "Busy"),
            "无法打开串口 /dev/ttyS0：Busy");
  // A single value fills the English count template.
  EXPECT_EQ(FillText(English(), T::PlotSomeNotPlotted, std::to_string(12)),
            "12 points not plotted");
}

}  // namespace
