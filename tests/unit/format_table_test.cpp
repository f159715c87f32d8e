// The one table of exchange formats: every format once under its command-line name, and in step
// with what each edition offers and what its file dialogs show; formats added to it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "exchange/exchange_formats.h"
#include "exchange/format_table.h"

namespace {

using E = EditionId;
using F = ExchangeFormat;

// Pairs a command-line name with the format value that the table must give for it, in both
// directions.
struct NamedFormat {
  const char* name;
  ExchangeFormat format;
};

// The names the command line has always taken.
const NamedFormat kNames[] = {{"pts", F::TopconPts},    {"scs2002", F::Scs2002},
                              {"sv300", F::Sv300},      {"cass", F::Cass5},
                              {"csv", F::CommaText},    {"dxf", F::AutocadDxf},
                              {"user", F::UserDefined}, {"dxf-cad", F::CadDxf}};

// The instruments' observation files, read by reducing their observations.
const char* const kObservationFormats[] = {"auto", "gsi", "sdr33",  "nikon-raw",
                                           "gts7", "rw5", "listing"};

// The table must hold every named format and every observation format and nothing else: eight
// names plus seven observation names make fifteen rows. Each name is then checked both ways, from
// format to name and from name to format.
TEST(FormatTable, EveryFormatOnceUnderItsName) {
  ASSERT_EQ(ExchangeFormatTable().size(), std::size(kNames) + std::size(kObservationFormats));
  for (const NamedFormat& n : kNames) {
    EXPECT_STREQ(ExchangeFormatRow(n.format).Name, n.name);
    // found starts at a known value. A lookup that reported success without writing it would then
    // fail the comparison for every name but pts.
    ExchangeFormat found = F::TopconPts;
    ASSERT_TRUE(ExchangeFormatByName(n.name, &found)) << n.name;
    EXPECT_EQ(found, n.format) << n.name;
  }
}

// Lookup takes only the exact name. Case differences, surrounding blanks, the empty string and
// near names such as cass5 all fail.
TEST(FormatTable, NamesAreExact) {
  for (const char* name : {"CSV", "Pts", "", " pts", "pts ", "txt", "cass5"}) {
    // found starts at UserDefined, which none of these names maps to. The following check shows
    // that a failed lookup leaves the output as it was.
    ExchangeFormat found = F::UserDefined;
    EXPECT_FALSE(ExchangeFormatByName(name, &found)) << "'" << name << "'";
    EXPECT_EQ(found, F::UserDefined) << "'" << name << "'";
  }
}

// Both lists follow the table's own order, not the order of kNames: dxf-cad comes before user. The
// import list leaves out dxf, dxf-cad and user, and it ends with the observation formats.
TEST(FormatTable, NameListsForEachWay) {
  EXPECT_EQ(FormatNames(ExchangeWay::Export), "pts scs2002 sv300 cass csv dxf dxf-cad user");
  EXPECT_EQ(FormatNames(ExchangeWay::Import),
            "pts scs2002 sv300 cass csv auto gsi sdr33 nikon-raw gts7 rw5 listing");
}

// Observation files are reduced rather than read. Each one needs a Reducer and no Reader, is never
// exported, and every edition offers it for import.
TEST(FormatTable, ObservationFilesAreReducedInEveryEdition) {
  for (const char* name : kObservationFormats) {
    const ExchangeFormatEntry* row = FindExchangeFormat(name);
    ASSERT_NE(row, nullptr) << name;
    EXPECT_TRUE(row->Reducer) << name;
    EXPECT_FALSE(row->Reader) << name;
    EXPECT_FALSE(row->Exports()) << name;
    for (const EditionProfile* p : AllEditionProfiles())
      EXPECT_TRUE(row->OfferedBy(*p, ExchangeWay::Import)) << name << " " << p->DirName;
  }
}

// An edition may list a format for a way only if that format's row supports the way.
TEST(FormatTable, EditionsOfferOnlyWhatEachFormatDoes) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    for (ExchangeFormat f : EditionFormats(*p, ExchangeWay::Export))
      EXPECT_TRUE(ExchangeFormatRow(f).Exports()) << p->DirName;
    for (ExchangeFormat f : EditionFormats(*p, ExchangeWay::Import))
      EXPECT_TRUE(ExchangeFormatRow(f).Imports()) << p->DirName;
  }
}

// Export and import entries are checked together against the table. Exports are built with the
// same fallback user layout that ExportFallbackUserDefFormat supplies for the edition.
TEST(FormatTable, DialogEntriesOfferTheTablesPatterns) {
  for (const EditionProfile* p : AllEditionProfiles()) {
    std::vector<FileFilter> filters = ExportFilters(*p, ExportFallbackUserDefFormat(*p));
    const std::vector<FileFilter> imports = ImportFilters(*p);
    filters.insert(filters.end(), imports.begin(), imports.end());
    for (const FileFilter& filter : filters) {
      if (filter.Format == F::UserDefined) continue;  // the layout's own extension
      EXPECT_EQ(filter.Pattern, ExchangeFormatRow(filter.Format).Pattern) << p->DirName;
    }
  }
}

// The user layout counts as an export of an edition exactly when the profile's HasUserFormat is
// set.
TEST(FormatTable, TheUserLayoutIsOfferedWhereItsDialogIs) {
  for (const EditionProfile* p : AllEditionProfiles())
    EXPECT_EQ(EditionOffersExport(*p, F::UserDefined), p->HasUserFormat) << p->DirName;
}

// Joins the row names with single blanks and no leading blank, so the table's order can be
// compared as one string.
std::string NamesOf(const std::vector<ExchangeFormatEntry>& table) {
  std::string names;
  for (const ExchangeFormatEntry& row : table)
    names += std::string(names.empty() ? "" : " ") + row.Name;
  return names;
}

// A layout as an adapter might add one: the comma text again under a name and pattern of its
// own, offered by the English edition only.
ExchangeFormatEntry AddedLayout(const char* name) {
  // The row has a Writer and no Reader: it writes comma text line by line through
  // FormatCommaTextLine.
  return {.Name = name,
          .Pattern = "*.tab",
          .Description = TextId::FilterCommaText,
          .Writer = RecordPerLineWriter(FormatCommaTextLine),
          .ExportedIn = {E::English},
          .ImportedIn = {E::English}};
}

// AddExchangeFormat inserts a new row just before the user layout rather than at the end. Being
// listed for an edition is not enough for import: a reader is also needed.
TEST(FormatTable, AnAddedFormatComesBeforeTheUserLayoutAndGoesOnlyWhereItHasCode) {
  std::vector<ExchangeFormatEntry> table = BuiltInExchangeFormats();
  ASSERT_TRUE(AddExchangeFormat(&table, AddedLayout("csv2")));
  EXPECT_EQ(NamesOf(table), "pts scs2002 sv300 cass csv dxf dxf-cad csv2 user");
  // Index 7 is the eighth name above, csv2, just before user.
  const ExchangeFormatEntry& added = table[7];
  const EditionProfile& english = EditionProfileFor(E::English);
  EXPECT_TRUE(added.OfferedBy(english, ExchangeWay::Export));
  EXPECT_FALSE(added.OfferedBy(EditionProfileFor(E::Chinese), ExchangeWay::Export));
  // Listed for the import, but without a reader nothing reads it.
  EXPECT_FALSE(added.OfferedBy(english, ExchangeWay::Import));
  // The writer needs an ExportContext built on a UserFormat. The expected comma line shows the
  // default one has no effect on it.
  const UserFormat unused;
  // The empty code stays an empty field between two commas, and the record ends in CR LF.
  EXPECT_EQ(added.Writer({MakeJobLine("A1", "", "1", "2", "3")}, ExportContext{unused}),
            "A1,,1,2,3\r\n");
}

// Each refused case starts from a fresh built-in table. A refusal that still changed the table
// would show up in the name check.
TEST(FormatTable, AddingRefusesANamelessTakenOrIdleFormat) {
  ExchangeFormatEntry idle = AddedLayout("idle");
  // AddedLayout sets no Reader, so clearing Writer leaves a row that neither writes nor reads.
  idle.Writer = nullptr;
  const std::pair<const char*, ExchangeFormatEntry> refused[] = {
      {"no name", AddedLayout(nullptr)},
      {"empty name", AddedLayout("")},
      {"name taken", AddedLayout("csv")},
      {"neither writes nor reads", idle},
  };
  for (const auto& [label, entry] : refused) {
    std::vector<ExchangeFormatEntry> table = BuiltInExchangeFormats();
    EXPECT_FALSE(AddExchangeFormat(&table, entry)) << label;
    EXPECT_EQ(NamesOf(table), "pts scs2002 sv300 cass csv dxf dxf-cad user") << label;
  }
}

}  // namespace
