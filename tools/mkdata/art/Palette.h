// The colours of the interface art: a muted field palette of olive, khaki, slate and gunmetal,
// brass for highlights and a dark red for danger and the enemy.
#pragma once

#include <cstdint>

namespace mkdata::art {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

constexpr uint8_t ClampByte(int value) { return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value)); }

// t of 0 gives a, 256 gives b.
constexpr Rgb Mix(Rgb a, Rgb b, int t)
{
    return {ClampByte(a.r + (b.r - a.r) * t / 256), ClampByte(a.g + (b.g - a.g) * t / 256),
            ClampByte(a.b + (b.b - a.b) * t / 256)};
}
// percent of 100 keeps the colour; above lightens, below darkens.
constexpr Rgb Shade(Rgb c, int percent)
{
    return {ClampByte(c.r * percent / 100), ClampByte(c.g * percent / 100), ClampByte(c.b * percent / 100)};
}
constexpr Rgb Lift(Rgb c, int amount)
{
    return {ClampByte(c.r + amount), ClampByte(c.g + amount), ClampByte(c.b + amount)};
}
constexpr int Luma(Rgb c) { return (c.r * 77 + c.g * 150 + c.b * 29) >> 8; }
// Towards grey by t of 256.
constexpr Rgb Desaturate(Rgb c, int t)
{
    const uint8_t l = static_cast<uint8_t>(Luma(c));
    return Mix(c, Rgb{l, l, l}, t);
}

namespace pal {

inline constexpr Rgb kBlack{14, 15, 13};
inline constexpr Rgb kInk{28, 30, 26};
inline constexpr Rgb kWhite{236, 232, 214};
inline constexpr Rgb kBone{214, 206, 176};

inline constexpr Rgb kOlive{92, 100, 56};
inline constexpr Rgb kOliveDark{54, 60, 34};
inline constexpr Rgb kOliveLight{134, 142, 88};
inline constexpr Rgb kKhaki{170, 156, 112};
inline constexpr Rgb kKhakiDark{120, 108, 74};
inline constexpr Rgb kSand{200, 184, 138};

inline constexpr Rgb kSlate{84, 94, 104};
inline constexpr Rgb kSlateDark{44, 50, 58};
inline constexpr Rgb kSlateLight{128, 140, 150};
inline constexpr Rgb kGunmetal{62, 66, 70};
inline constexpr Rgb kGunmetalDark{36, 38, 42};
inline constexpr Rgb kSteel{150, 156, 160};

inline constexpr Rgb kBrass{204, 162, 74};
inline constexpr Rgb kBrassLight{240, 206, 120};
inline constexpr Rgb kBrassDark{128, 94, 40};
inline constexpr Rgb kAmber{240, 180, 60};

inline constexpr Rgb kRed{146, 36, 30};
inline constexpr Rgb kRedDark{90, 22, 20};
inline constexpr Rgb kRedLight{200, 70, 52};
inline constexpr Rgb kGreen{78, 126, 58};
inline constexpr Rgb kGreenLight{128, 178, 92};
inline constexpr Rgb kSky{112, 138, 160};
inline constexpr Rgb kWater{52, 84, 104};

// The four players' colours, as the strength tags and deployment zones show them.
inline constexpr Rgb kPlayer[4] = {{78, 98, 50}, {142, 42, 34}, {58, 84, 124}, {156, 114, 42}};
// The two sides' colours (leader and trigger markers).
inline constexpr Rgb kSide[2] = {{70, 104, 64}, {150, 46, 36}};

}  // namespace pal

}  // namespace mkdata::art
