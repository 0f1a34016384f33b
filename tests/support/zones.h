#pragma once

// Entries of the zone list by the city of their caption, for tests. zone_list_test checks each
// against its caption.

#include <cstdint>

namespace velmora::test::zones {

inline constexpr std::int32_t Samoa = 3;
inline constexpr std::int32_t PacificTime = 10;
inline constexpr std::int32_t SanFrancisco = 11;
inline constexpr std::int32_t NewYork = 26;
inline constexpr std::int32_t Santiago = 30;
inline constexpr std::int32_t RioDeJaneiro = 35;
inline constexpr std::int32_t Casablanca = 39;
inline constexpr std::int32_t Lisbon = 43;
inline constexpr std::int32_t London = 44;
inline constexpr std::int32_t Monrovia = 45;
inline constexpr std::int32_t Amsterdam = 46;
inline constexpr std::int32_t Paris = 53;
inline constexpr std::int32_t Cairo = 60;
inline constexpr std::int32_t Israel = 64;
inline constexpr std::int32_t Tehran = 73;
inline constexpr std::int32_t Bombay = 85;
inline constexpr std::int32_t Tokyo = 107;
inline constexpr std::int32_t Sydney = 118;
inline constexpr std::int32_t Auckland = 124;
inline constexpr std::int32_t ChathamIsland = 130;

} // namespace velmora::test::zones
