// Name tables of the area value sets.
#include "records/AreaValueSets.h"

#include <array>
#include <charconv>
#include <utility>

namespace skimap {
namespace {

struct LiftTypeNames {
  LiftType type;
  std::string_view name;
  std::string_view key;
};

// Rows follow the declaration order of LiftType, because namesOf uses the enum value as index:
// DRAG is 5 and finds the sixth row. A new member needs its row at the same position.
constexpr std::array<LiftTypeNames, 9> kLiftTypes{{
    {LiftType::GONDOLA, "GONDOLA", "gondola"},
    {LiftType::CHAIR, "CHAIR", "chair"},
    {LiftType::HIGHGONDOLA, "HIGHGONDOLA", "highgondola"},
    {LiftType::TRAIN, "TRAIN", "train"},
    {LiftType::MATERIAL, "MATERIAL", "material"},
    {LiftType::DRAG, "DRAG", "drag"},
    {LiftType::HYBRID, "HYBRID", "hybrid"},
    {LiftType::ZIP, "ZIP", "zip"},
    {LiftType::UNKNOWN, "UNKNOWN", "unknown"},
}};

// The index is not checked, so type must be a declared member.
const LiftTypeNames& namesOf(LiftType type) { return kLiftTypes[static_cast<std::size_t>(type)]; }

constexpr std::array<std::pair<std::string_view, RenderStrategy>, 4> kRenderStrategies{{
    {"Default", RenderStrategy::Default},
    {"NameOnly", RenderStrategy::NameOnly},
    {"SubNameOnly", RenderStrategy::SubNameOnly},
    {"NoLabel", RenderStrategy::NoLabel},
}};

}  // namespace

LiftType liftTypeFromString(std::string_view liftType) {
  for (const auto& entry : kLiftTypes)
    if (entry.name == liftType) return entry.type;
  // Reached by "chair" too, since case counts; only the exact text "UNKNOWN" gives UNKNOWN.
  return LiftType::GONDOLA;
}

std::string_view liftTypeName(LiftType type) { return namesOf(type).name; }

std::string_view liftTypeLocalizationKey(LiftType type) { return namesOf(type).key; }

// A new type constant must also be added to this list.
bool PoiType::isKnown(std::string_view type) {
  for (std::string_view known : {toilet, parking, hut, lodge, busstop, trainstop, webcam, more, school, rental,
                                 ticketoffice, ticketshop})
    if (known == type) return true;
  return false;
}

RenderStrategy renderStrategyFromString(std::string_view text) {
  // Names are tried first, then numbers.
  for (const auto& [name, strategy] : kRenderStrategies)
    if (name == text) return strategy;
  int number = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must be one number below the table's size: "2" gives SubNameOnly, while "2x"
  // leaves a rest, "4" is out of range and empty text fails to parse, so these end as Default.
  if (error == std::errc{} && end == text.data() + text.size() && number >= 0 &&
      number < static_cast<int>(kRenderStrategies.size()))
    return static_cast<RenderStrategy>(number);
  return RenderStrategy::Default;
}

}  // namespace skimap
