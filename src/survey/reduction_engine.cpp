// The reduction engine: stations are reduced when the next one begins (or the file ends), so a
// backsight or a stated point anywhere in a station's block counts for that station.
#include "survey/reduction_engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "survey/survey_units.h"
#include "text/bytes.h"
#include "text/numbers.h"

namespace {

// JobLineField cuts each name and code to this many bytes, so two names that differ only after the
// eighth byte become the same point.
constexpr std::size_t kJobFieldWidth = 8;
// Fits rejects a coordinate whose three-decimal text in the output unit is longer than this many
// characters.
constexpr std::size_t kCoordinateWidth = 11;
// Skip cuts each detail to this many bytes and then appends "..." to show that it was cut.
constexpr std::size_t kShownDetail = 40;
// Group lists this many line numbers for a point, then a single ", ..." for all the rest.
constexpr std::size_t kListedLines = 10;
// A reduction that differs from the file's own coordinates by more than this is reported.
constexpr double kAgreement = 0.005;

// Joins several lambdas into one visitor, so Take can handle every record kind with a single
// std::visit.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The offset of a from b, component by component. Callers pass the new coordinates first, so a
// positive N means the new value lies north of the known one.
Coordinates Minus(const Coordinates& a, const Coordinates& b) {
  return {a.N - b.N, a.E - b.E, a.Z - b.Z};
}

// The name and code of a pointing as the job line will hold them.
void AsInTheJob(Pointing* aim) {
  // The points in byName_ are keyed by cleaned names, so a shot's name must be cleaned in the same
  // way before a lookup or a comparison can match.
  aim->Name = JobLineField(aim->Name);
  aim->Code = JobLineField(aim->Code);
}

// Each component on its own must lie within kAgreement metres. For example, an offset of N 0.004,
// E -0.003, Z 0.006 fails on Z alone.
bool Agrees(const Coordinates& offset) {
  return std::fabs(offset.N) <= kAgreement && std::fabs(offset.E) <= kAgreement &&
         std::fabs(offset.Z) <= kAgreement;
}

}  // namespace

// Control bytes become blanks, then the text is trimmed, cut to kJobFieldWidth bytes and trimmed
// again. For example, "P\t1" becomes "P 1".
std::string JobLineField(const std::string& text) {
  // A control byte would be a hidden character in the table and a broken line in a job file.
  std::string shown = text;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  // Cut, a name may end in the blanks that stood inside it; the job would not see them.
  return TrimBytes(CutBytesKeepingCharacters(TrimBytes(shown), kJobFieldWidth));
}

// The edition is checked before the first Line, because Text looks up every report string through
// it. The report therefore always opens with these three lines.
ReductionEngine::ReductionEngine(const ReductionOptions& options) : options_(options) {
  if (!options_.Edition) throw std::invalid_argument("ReductionEngine needs an edition");
  Line(Text(SurveyText::ReportTitle));
  Line(Text(SurveyText::NoCurvatureOrRefraction));
  Line(Text(options_.Feet ? SurveyText::ResultsInFeet : SurveyText::ResultsInMetres));
}

// Returns a reference to the edition's GBK text. Report lines stay in GBK until Finish converts
// them if asked.
const std::string& ReductionEngine::Text(SurveyText id) const {
  return SurveyTextGbk(*options_.Edition, id);
}

// The value is converted only for display and stays in metres internally. For example, 1.0 m
// prints as 3.281 when Feet is set.
std::string ReductionEngine::Length(double metres) const {
  return Format000(options_.Feet ? MetresToInternationalFeet(metres) : metres);
}

void ReductionEngine::Line(const std::string& text) {
  report_ += text;
  report_ += '\n';
}

// Every skip is counted, but only the first kListedSkippedRecords are kept with their reason.
// Finish reports how many more were left out.
void ReductionEngine::Skip(std::size_t line, SurveyText reason,
                           std::initializer_list<std::string> details) {
  ++summary_.Skipped;
  if (skipped_.size() >= kListedSkippedRecords) return;
  // A value from the file is shown short and on one line, whatever the file held.
  std::vector<std::string> shown;
  for (const std::string& detail : details) {
    std::string text = CutBytesKeepingCharacters(detail, kShownDetail);
    for (char& c : text)
      if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    shown.push_back(text + (text.size() < detail.size() ? "..." : ""));
  }
  skipped_.push_back({line, FillText(Text(reason), shown)});
}

// The pointer goes into points_ and becomes invalid at the next push_back there, so callers must
// copy what they need before adding points.
const ReductionEngine::JobPoint* ReductionEngine::Find(const std::string& name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &points_[it->second];
}

// Checks N, E and Z in the output unit: each must be finite and within
// kMinCoordinate..kMaxCoordinate.
bool ReductionEngine::Fits(const Coordinates& position) const {
  for (double metres : {position.N, position.E, position.Z}) {
    const double value = options_.Feet ? MetresToInternationalFeet(metres) : metres;
    if (!std::isfinite(value) || value < kMinCoordinate || value > kMaxCoordinate) return false;
    // The two ends of the range take twelve characters with three decimals, and so do values a
    // hair inside them once rounded; only those near the ends need writing out to tell.
    if ((value < -999999.99 || value > 9999999.99) && Format000(value).size() > kCoordinateWidth)
      return false;
  }
  return true;
}

// Every record is counted, whatever happens to it. A backsight or sideshot only joins the open
// station; the station is reduced later, in CloseStation.
void ReductionEngine::Take(SurveyRecord record) {
  ++summary_.Records;
  const std::size_t line = record.Line;
  std::visit(
      Overloaded{
          [&](StationSetup& setup) {
            // The previous station is reduced first, so its shots use only the points known up to
            // this moment.
            CloseStation();
            setup.Name = JobLineField(setup.Name);
            setup.Code = JobLineField(setup.Code);
            setup.BacksightName = JobLineField(setup.BacksightName);
            // The new station starts with no shots and no stated difference.
            station_ = OpenStation{line, std::move(setup), {}, {}, std::nullopt};
            // The set-up states its point too, where the station comes first in the job.
            Coordinates offset;
            const StationSetup& opened = station_->Setup;
            // This uses State rather than AddStated, so a nameless or out-of-range set-up position
            // adds no skip entry. Only a disagreement with an earlier given point is kept, for the
            // station line.
            if (opened.Position && State(line, opened.Name, opened.Code, *opened.Position,
                                         Origin::Given, &offset) == Stated::Differs)
              station_->Differs = offset;
          },
          [&](BacksightObservation& backsight) {
            // A shot can be reduced only from a station, so a shot before the first set-up is
            // skipped.
            if (!station_)
              return Skip(line, SurveyText::BeforeAnyStation, {JobLineField(backsight.Shot.Name)});
            AsInTheJob(&backsight.Shot);
            StationSetup& setup = station_->Setup;
            // A backsight point or azimuth from the set-up record takes precedence. Otherwise the
            // first backsight shot supplies them.
            if (setup.BacksightName.empty()) setup.BacksightName = backsight.Shot.Name;
            if (!setup.BacksightAzimuth) setup.BacksightAzimuth = backsight.Azimuth;
            station_->Backsights.push_back({line, std::move(backsight.Shot)});
          },
          [&](Sideshot& sideshot) {
            if (!station_)
              return Skip(line, SurveyText::BeforeAnyStation, {JobLineField(sideshot.Shot.Name)});
            AsInTheJob(&sideshot.Shot);
            station_->Sideshots.push_back({line, std::move(sideshot.Shot)});
          },
          [&](StatedPoint& point) {
            // A point stated by the instrument keeps that origin. Orient relies on this when it
            // chooses a sideshot to orient on.
            AddStated(
                line, JobLineField(point.Name), JobLineField(point.Code), point.Position,
                point.Source == CoordinateSource::Instrument ? Origin::Instrument : Origin::Given);
          },
          [&](UnreadableLine& unreadable) { Skip(line, unreadable.Reason, {unreadable.Detail}); },
      },
      record.Content);
}

// The outcomes are NoName, OutOfRange, Added (a new point), Agrees/Differs (already given, and
// left as it was) and Replaced (a computed point overwritten). offset is written only when the
// name was already known.
ReductionEngine::Stated ReductionEngine::State(std::size_t line, const std::string& name,
                                               const std::string& code, const Coordinates& position,
                                               Origin from, Coordinates* offset) {
  if (name.empty()) return Stated::NoName;
  if (!Fits(position)) return Stated::OutOfRange;
  const auto it = byName_.find(name);
  if (it == byName_.end()) {
    byName_.emplace(name, points_.size());
    points_.push_back({name, code, position, from, line, {}, {}});
    ++summary_.TakenAsGiven;
    return Stated::Added;
  }
  JobPoint& known = points_[it->second];
  *offset = Minus(position, known.Position);
  // A given or instrument point is never overwritten, so the first statement of a point stays in
  // force.
  if (known.From != Origin::Computed) return Agrees(*offset) ? Stated::Agrees : Stated::Differs;
  // Coordinates the file states win over a reduction of ours.
  known.ReductionOffset = *offset;
  known.Position = position;
  known.From = from;
  known.Line = line;
  if (!code.empty()) known.Code = code;
  --summary_.Computed;
  ++summary_.TakenAsGiven;
  return Stated::Replaced;
}

// Each outcome of State becomes either a skip entry or a used record. A Differs entry shows the
// offset in the output unit.
void ReductionEngine::AddStated(std::size_t line, const std::string& name, const std::string& code,
                                const Coordinates& position, Origin from) {
  Coordinates offset;
  switch (State(line, name, code, position, from, &offset)) {
    case Stated::NoName: return Skip(line, SurveyText::NoPointName);
    case Stated::OutOfRange: return Skip(line, SurveyText::OutOfRange, {name});
    case Stated::Differs:
      return Skip(line, SurveyText::PointGivenAgain,
                  {name, FillText("N %1  E %2  Z %3",
                                  {Length(offset.N), Length(offset.E), Length(offset.Z)})});
    case Stated::Added:
    case Stated::Agrees:
    case Stated::Replaced: ++summary_.Used; return;
  }
}

// The station is moved out and station_ is cleared before any reduction, so a record taken later
// opens a fresh station.
void ReductionEngine::CloseStation() {
  if (!station_) return;
  const OpenStation station = std::move(*station_);
  station_.reset();
  const StationSetup& setup = station.Setup;
  std::optional<Coordinates> at = setup.Position;
  // A set-up without its own coordinates uses a point already known by its name.
  if (!at && !setup.Name.empty())
    if (const JobPoint* known = Find(setup.Name)) at = known->Position;
  // Without a position nothing can be reduced, so the set-up and each of its shots get one skip
  // entry apiece.
  if (!at) {
    Skip(station.Line, SurveyText::StationWithoutCoordinates, {setup.Name});
    for (const Shot& shot : station.Backsights)
      Skip(shot.Line, SurveyText::StationWithoutCoordinates, {setup.Name});
    for (const Shot& shot : station.Sideshots)
      Skip(shot.Line, SurveyText::StationWithoutCoordinates, {setup.Name});
    return;
  }
  ++summary_.Stations;
  ++summary_.Used;
  Line(FillText(Text(SurveyText::StationSetup),
                {setup.Name.empty() ? Text(SurveyText::StationWithoutName) : setup.Name,
                 std::to_string(station.Line), Length(at->N), Length(at->E), Length(at->Z),
                 Length(setup.InstrumentHeight)}));
  // Its observations use the set-up's position even where the point was known otherwise.
  if (station.Differs)
    Line(DifferenceText(SurveyText::StationDiffersFromPoint, setup.Name, station.Line,
                        *station.Differs));
  // Orient marks the shots it used as checks, so that ReduceShots does not turn them into points
  // as well.
  const Orientation orientation = Orient(station, *at);
  ReduceShots(station, *at, orientation);
}

// The orientation comes from the first case that applies: a known backsight point with a circle
// reading; an entered azimuth; with no backsight named, the first sideshot on a point already
// known; otherwise a zero correction, so that circle readings are taken as azimuths.
ReductionEngine::Orientation ReductionEngine::Orient(const OpenStation& station,
                                                     const Coordinates& at) {
  const StationSetup& setup = station.Setup;
  Orientation o;
  o.BacksightUsed.assign(station.Backsights.size(), false);
  o.SideshotUsed.assign(station.Sideshots.size(), false);

  const std::string& name = setup.BacksightName;
  // The backsight may be observed like any other point (a sideshot of its name).
  auto isBacksight = [&name](const Pointing& aim) { return aim.Name.empty() || aim.Name == name; };
  // A backsight shot, or failing that a sideshot on the backsight point, overrides the set-up's
  // circle reading.
  std::optional<double> circle = setup.BacksightCircle;
  for (const Shot& shot : station.Backsights)
    if (isBacksight(shot.Aim)) {
      circle = CircleOf(shot.Aim);
      break;
    }
  if (!name.empty() && !circle)
    for (const Shot& shot : station.Sideshots)
      if (shot.Aim.Name == name) {
        circle = CircleOf(shot.Aim);
        break;
      }
  const JobPoint* known = name.empty() ? nullptr : Find(name);
  // Copied: a residual may not add points, but the pointer must not outlive a change of points_.
  const std::optional<Coordinates> knownAt =
      known ? std::optional<Coordinates>(known->Position) : std::nullopt;

  // This dereferences knownAt, so it may run only when knownAt is set; both callers check this
  // first.
  auto checkAll = [&] {
    for (std::size_t i = 0; i < station.Backsights.size(); ++i)
      if (isBacksight(station.Backsights[i].Aim)) {
        Residual(station.Backsights[i], at, setup.InstrumentHeight, *knownAt);
        o.BacksightUsed[i] = true;
      }
    for (std::size_t i = 0; i < station.Sideshots.size(); ++i)
      if (station.Sideshots[i].Aim.Name == name) {
        Residual(station.Sideshots[i], at, setup.InstrumentHeight, *knownAt);
        o.SideshotUsed[i] = true;
      }
  };

  // The correction turns circle readings into grid azimuths, taking the direction from the station
  // to the known backsight point as the reference.
  if (knownAt && circle) {
    const double azimuth = GridAzimuth(at, *knownAt);
    o.Correction = OrientationCorrection(azimuth, *circle);
    Line(
        FillText(Text(SurveyText::OrientedOnBacksight),
                 {name, FormatDmsGbk(azimuth), FormatDmsGbk(*circle), FormatDmsGbk(o.Correction)}));
    checkAll();
    return o;
  }
  // An entered azimuth still orients the station when the backsight point has no coordinates.
  // Residuals are then reported only if the point is known.
  if (setup.BacksightAzimuth) {
    // Without a circle reading the circle was set to the azimuth itself.
    const double reading = circle.value_or(*setup.BacksightAzimuth);
    o.Correction = OrientationCorrection(*setup.BacksightAzimuth, reading);
    Line(FillText(Text(SurveyText::OrientedOnEnteredAzimuth),
                  {name.empty() ? "-" : name, FormatDmsGbk(*setup.BacksightAzimuth),
                   FormatDmsGbk(reading), FormatDmsGbk(o.Correction)}));
    if (knownAt) checkAll();
    return o;
  }
  if (name.empty()) {
    for (std::size_t i = 0; i < station.Sideshots.size(); ++i) {
      const JobPoint* first = Find(station.Sideshots[i].Aim.Name);
      // Control, or a point fixed before this set-up: not what the instrument made of this
      // very pointing.
      if (!first || (first->From != Origin::Given && first->Line >= station.Line)) continue;
      const Coordinates firstAt = first->Position;
      const double azimuth = GridAzimuth(at, firstAt);
      const double reading = CircleOf(station.Sideshots[i].Aim);
      o.Correction = OrientationCorrection(azimuth, reading);
      Line(FillText(
          Text(SurveyText::OrientedOnFirstKnownPoint),
          {first->Name, FormatDmsGbk(azimuth), FormatDmsGbk(reading), FormatDmsGbk(o.Correction)}));
      // The orienting sideshot gets a residual and is marked used, so it is not reduced into its
      // own point again.
      Residual(station.Sideshots[i], at, setup.InstrumentHeight, firstAt);
      o.SideshotUsed[i] = true;
      return o;
    }
  } else if (!knownAt) {
    // The backsight name is reported because it gave no orientation; the zero correction follows
    // below.
    Line(FillText(Text(SurveyText::BacksightWithoutCoordinates), {name}));
  }
  Line(Text(SurveyText::AnglesTakenAsAzimuths));
  return o;
}

// Returns the horizontal reading normalised and, when a zenith angle is present, taken to face
// one, so that both faces give the same circle value.
double ReductionEngine::CircleOf(const Pointing& aim) {
  if (!aim.Zenith) return NormalizeRadians(aim.HorizontalAngle);
  return ToFaceOne({NormalizeRadians(aim.HorizontalAngle), *aim.Zenith}).Horizontal;
}

void ReductionEngine::Residual(const Shot& shot, const Coordinates& at, double instrumentHeight,
                               const Coordinates& known) {
  // The shot is counted as used even without a distance or zenith angle; it then yields no
  // residual line.
  ++summary_.Used;
  const Pointing& aim = shot.Aim;
  if (!aim.SlopeDistance || !aim.Zenith) return;
  const CircleReading face = ToFaceOne({aim.HorizontalAngle, *aim.Zenith});
  const double measured = HorizontalDistance(*aim.SlopeDistance, face.Zenith);
  const double height =
      at.Z + HeightDifference(*aim.SlopeDistance, face.Zenith, instrumentHeight, aim.TargetHeight);
  // Prints the measured minus the grid horizontal distance, and the computed minus the known
  // height, both in the output unit.
  Line(FillText(Text(SurveyText::BacksightResidual),
                {std::to_string(shot.Line), Length(measured - HorizontalDistanceBetween(at, known)),
                 Length(height - known.Z)}));
}

// Each remaining shot is reduced to a polar point, and all shots at the same name are averaged
// into one point. A name that is already known is only compared, never changed.
void ReductionEngine::ReduceShots(const OpenStation& station, const Coordinates& at,
                                  const Orientation& o) {
  // The pointings at one point from this station: their sum, their extremes and their lines.
  struct Group {
    std::string Name;
    std::string Code;
    std::size_t Count = 0;
    Coordinates Sum, Low, High;
    std::size_t FirstLine = 0;
    std::string Lines;
    void Add(const Coordinates& p, std::size_t line) {
      // The first point sets both extremes; after that, min and max keep the spread that is
      // reported for a mean.
      if (Count == 0) Low = High = p;
      ++Count;
      Sum = {Sum.N + p.N, Sum.E + p.E, Sum.Z + p.Z};
      Low = {std::min(Low.N, p.N), std::min(Low.E, p.E), std::min(Low.Z, p.Z)};
      High = {std::max(High.N, p.N), std::max(High.E, p.E), std::max(High.Z, p.Z)};
      // A point shot over and over is listed by its first lines.
      if (Count <= kListedLines)
        Lines += (Lines.empty() ? "" : ", ") + std::to_string(line);
      else if (Count == kListedLines + 1)
        Lines += ", ...";
    }
  };
  std::vector<Group> groups;
  std::unordered_map<std::string, std::size_t> groupOf;
  const StationSetup& setup = station.Setup;

  // A shot needs a name, a slope distance and a zenith angle. Its face-one horizontal reading plus
  // the station's correction gives the azimuth.
  auto reduce = [&](const Shot& shot, const std::string& name) {
    const Pointing& aim = shot.Aim;
    if (name.empty()) return Skip(shot.Line, SurveyText::NoPointName);
    if (!aim.SlopeDistance) return Skip(shot.Line, SurveyText::NoDistance, {name});
    if (!aim.Zenith) return Skip(shot.Line, SurveyText::NoZenithAngle, {name});
    const CircleReading face = ToFaceOne({aim.HorizontalAngle, *aim.Zenith});
    const double azimuth = NormalizeRadians(face.Horizontal + o.Correction);
    const Coordinates position =
        PolarPoint(at, azimuth, HorizontalDistance(*aim.SlopeDistance, face.Zenith),
                   HeightDifference(*aim.SlopeDistance, face.Zenith, setup.InstrumentHeight,
                                    aim.TargetHeight));
    if (!Fits(position)) return Skip(shot.Line, SurveyText::OutOfRange, {name});
    auto [it, added] = groupOf.emplace(name, groups.size());
    // The point takes its line from the first shot at that name. The code comes from the first
    // shot that has a non-empty one.
    if (added) groups.push_back({name, {}, 0, {}, {}, {}, shot.Line, {}});
    Group& group = groups[it->second];
    if (group.Code.empty()) group.Code = aim.Code;
    group.Add(position, shot.Line);
  };

  for (std::size_t i = 0; i < station.Backsights.size(); ++i) {
    if (o.BacksightUsed[i]) continue;
    const Shot& shot = station.Backsights[i];
    // A backsight shot without a distance is counted but is not reduced.
    if (!shot.Aim.SlopeDistance) {
      ++summary_.Used;  // its circle reading is all it gives
      continue;
    }
    // An unnamed backsight shot is taken as a shot at the set-up's backsight point.
    reduce(shot, shot.Aim.Name.empty() ? setup.BacksightName : shot.Aim.Name);
  }
  for (std::size_t i = 0; i < station.Sideshots.size(); ++i)
    if (!o.SideshotUsed[i]) reduce(station.Sideshots[i], station.Sideshots[i].Aim.Name);

  for (const Group& group : groups) {
    const double count = static_cast<double>(group.Count);
    const Coordinates mean{group.Sum.N / count, group.Sum.E / count, group.Sum.Z / count};
    summary_.Used += static_cast<int>(group.Count);

    // try_emplace reserves the index points_.size() for a new name. The push_back below must
    // follow it, or the index would point at the wrong entry.
    const auto [slot, added] = byName_.try_emplace(group.Name, points_.size());
    if (!added) {
      const JobPoint* known = &points_[slot->second];
      const Coordinates offset = Minus(mean, known->Position);
      // A point computed at an earlier station keeps its first value. The report gives the offset
      // and names the station it came from.
      if (known->From == Origin::Computed) {
        Line(FillText(
            Text(SurveyText::PointComputedBefore),
            {group.Name, group.Lines,
             known->Station.empty() ? Text(SurveyText::StationWithoutName) : known->Station,
             Length(offset.N), Length(offset.E), Length(offset.Z)}));
      } else if (Agrees(offset)) {
        Line(FillText(Text(SurveyText::PointFromFileAgrees), {group.Name, group.Lines}));
      } else {
        Line(FillText(
            Text(SurveyText::PointFromFileDiffers),
            {group.Name, group.Lines, Length(offset.N), Length(offset.E), Length(offset.Z)}));
      }
      continue;
    }
    // The mean becomes a computed point that records this station. A file statement that comes
    // later can still replace it through State.
    points_.push_back(
        {group.Name, group.Code, mean, Origin::Computed, group.FirstLine, setup.Name, {}});
    ++summary_.Computed;
    if (group.Count == 1) {
      // A single shot is reported as polar; several shots are reported as a mean, with their
      // spread in N, E and Z.
      Line(FillText(Text(SurveyText::PointPolar), {group.Name, group.Lines}));
    } else {
      Line(FillText(
          Text(SurveyText::PointMean),
          {group.Name, group.Lines, std::to_string(group.Count), Length(group.High.N - group.Low.N),
           Length(group.High.E - group.Low.E), Length(group.High.Z - group.Low.Z)}));
    }
  }
}

std::string ReductionEngine::DifferenceText(SurveyText id, const std::string& name,
                                            std::size_t line, const Coordinates& offset) const {
  return FillText(
      Text(id), {name, std::to_string(line), Length(offset.N), Length(offset.E), Length(offset.Z)});
}

// The last open station is reduced first. Then each point from the file is listed, with how it
// compares to a reduction where one was made.
ReductionResult ReductionEngine::Finish() {
  CloseStation();
  bool heading = false;
  for (const JobPoint& point : points_) {
    if (point.From == Origin::Computed) continue;
    // The heading appears once, and only if at least one point came from the file.
    if (!heading) Line(Text(SurveyText::CoordinatesFromFile));
    heading = true;
    if (!point.ReductionOffset) {
      Line(FillText(Text(point.From == Origin::Given ? SurveyText::PointGiven
                                                     : SurveyText::PointByInstrument),
                    {point.Name, std::to_string(point.Line)}));
    } else if (Agrees(*point.ReductionOffset)) {
      Line(FillText(Text(SurveyText::PointFromFileAgrees),
                    {point.Name, std::to_string(point.Line)}));
    } else {
      Line(DifferenceText(SurveyText::PointFromFileDiffers, point.Name, point.Line,
                          *point.ReductionOffset));
    }
  }
  // Skips are added in processing order, and a station's shots are skipped only when the station
  // closes. Sorting by line restores file order, and the stable sort keeps the order of entries
  // that share a line.
  std::stable_sort(skipped_.begin(), skipped_.end(),
                   [](const SkippedRecord& a, const SkippedRecord& b) { return a.Line < b.Line; });
  if (summary_.Skipped > 0) Line(Text(SurveyText::SkippedRecords));
  for (const SkippedRecord& skipped : skipped_)
    Line(FillText(Text(SurveyText::SkippedRecord), {std::to_string(skipped.Line), skipped.Reason}));
  if (static_cast<std::size_t>(summary_.Skipped) > skipped_.size())
    Line(FillText(Text(SurveyText::MoreSkippedRecords),
                  {std::to_string(static_cast<std::size_t>(summary_.Skipped) - skipped_.size())}));
  Line(FillText(Text(SurveyText::Summary),
                {std::to_string(summary_.Stations), std::to_string(summary_.Computed),
                 std::to_string(summary_.TakenAsGiven), std::to_string(summary_.Skipped)}));

  // Every point, given or computed, becomes one job line, in the order first taken, with lengths
  // in the output unit.
  ReductionResult result;
  result.Points.reserve(points_.size());
  for (const JobPoint& point : points_)
    result.Points.push_back(MakeJobLine(point.Name, point.Code, Length(point.Position.N),
                                        Length(point.Position.E), Length(point.Position.Z)));
  result.Summary = summary_;
  result.Skipped = std::move(skipped_);
  result.Report = std::move(report_);
  // The report and the skip reasons are GBK text unless UTF-8 output was requested.
  if (options_.ReportUtf8) {
    result.Report = GbkToUtf8(result.Report);
    for (SkippedRecord& skipped : result.Skipped) skipped.Reason = GbkToUtf8(skipped.Reason);
  }
  return result;
}
