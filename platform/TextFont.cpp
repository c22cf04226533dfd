// Making a font: FreeType renders every Windows-1252 character once, at the size that gives the
// line spacing of PlatformText.h, and keeps each as runs of pixels at or above half coverage.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <new>

#include "TextInternal.h"

using platform_internal::Cp1252ToCodePoint;

namespace {

// Coverage from which a pixel counts as ink: half of FreeType's 0..255 grey levels.
constexpr int kInkThreshold = 128;

std::string FreeTypeError(const char* what, const std::string& path, FT_Error code) {
    const char* text = FT_Error_String(code);
    return std::string(what) + " " + path + ": FreeType error " + std::to_string(code) + (text ? std::string(" (") + text + ")" : "");
}

// The character a byte stands for, when it is one that is drawn: control bytes and the code
// page's holes take no room.
uint32_t DrawnCodePoint(uint8_t byte) {
    if (byte < 0x20 || byte == 0x7F) return 0;
    return Cp1252ToCodePoint(byte);
}

// The rendered grey bitmap as runs of ink, row by row.
void CollectSpans(const FT_GlyphSlot slot, Glyph& glyph) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || !bitmap.buffer) return;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + std::ptrdiff_t(row) * bitmap.pitch;
        unsigned x = 0;
        while (x < bitmap.width) {
            if (line[x] < kInkThreshold) {
                ++x;
                continue;
            }
            const unsigned start = x;
            while (x < bitmap.width && line[x] >= kInkThreshold) ++x;
            glyph.spans.push_back(GlyphSpan{int16_t(int(row) - slot->bitmap_top),
                                            int16_t(slot->bitmap_left + int(start)), int16_t(x - start)});
        }
    }
}

bool RenderGlyphs(FT_Face face, GameFont& font, const std::string& path, std::string& error) {
    for (int byte = 0; byte < 256; ++byte) {
        const uint32_t cp = DrawnCodePoint(uint8_t(byte));
        if (cp == 0) continue;
        Glyph& glyph = font.glyphs[size_t(byte)];
        // A character the face lacks draws its missing-glyph box, as it would elsewhere. Hinting
        // for one-bit output keeps strokes whole pixels wide, which the ink threshold then keeps.
        const FT_UInt index = FT_Get_Char_Index(face, cp);
        if (const FT_Error e = FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO); e != 0) {
            error = FreeTypeError("cannot load a glyph of", path, e);
            return false;
        }
        if (const FT_Error e = FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL); e != 0) {
            error = FreeTypeError("cannot render a glyph of", path, e);
            return false;
        }
        glyph.advance = int32_t((face->glyph->advance.x + 32) >> 6);
        CollectSpans(face->glyph, glyph);
    }
    return true;
}

// Sizes the face so that ascender plus descender is the line spacing, then renders.
bool BuildFont(FT_Library library, const platform_internal::FontFileChoice& file, GameFont& font, std::string& error) {
    FT_Face face = nullptr;
    if (const FT_Error e = FT_New_Face(library, file.path.c_str(), file.faceIndex, &face); e != 0) {
        error = FreeTypeError("cannot open the font", file.path, e);
        return false;
    }
    bool ok = false;
    if (!FT_IS_SCALABLE(face)) {
        error = "the font " + file.path + " has no outlines to scale";
    } else {
        FT_Size_RequestRec request{};
        request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
        request.height = FT_Long(font.lineHeight) * 64;
        if (const FT_Error e = FT_Request_Size(face, &request); e != 0) {
            error = FreeTypeError("cannot size the font", file.path, e);
        } else {
            // The unrounded ascender: FreeType's rounded metrics would add up to more than a line.
            font.ascent = int32_t((FT_MulFix(face->ascender, face->size->metrics.y_scale) + 32) >> 6);
            ok = RenderGlyphs(face, font, file.path, error);
        }
    }
    FT_Done_Face(face);
    return ok;
}

}  // namespace

GameFont* CreateGameFont(int32_t pixelHeight, bool bold, std::string* error) {
    std::string reason;
    std::string& why = error ? *error : reason;
    const int32_t lineHeight = LineSpacingForPixelHeight(pixelHeight);
    if (lineHeight == 0) {
        why = "a font height of " + std::to_string(pixelHeight) + " pixels is outside " +
              std::to_string(kMinFontPixelHeight) + ".." + std::to_string(kMaxFontPixelHeight);
        return nullptr;
    }
    platform_internal::FontFileChoice file;
    if (!platform_internal::ChooseFontFile(bold, file, why)) return nullptr;

    // A library of its own per font: nothing of FreeType outlives the call, so fonts made on
    // different threads never share its state.
    FT_Library library = nullptr;
    if (const FT_Error e = FT_Init_FreeType(&library); e != 0) {
        why = "cannot start FreeType: error " + std::to_string(e);
        return nullptr;
    }
    auto* font = new (std::nothrow) GameFont;
    bool ok = font != nullptr;
    if (!ok) why = "out of memory for a font";
    if (ok) {
        font->pixelHeight = pixelHeight;
        font->lineHeight = lineHeight;
        ok = BuildFont(library, file, *font, why);
    }
    FT_Done_FreeType(library);
    if (!ok) {
        delete font;
        return nullptr;
    }
    return font;
}

void ReleaseGameFont(GameFont* font) {
    delete font;
}

int32_t GetFontLineHeight(const GameFont* font) {
    return font ? font->lineHeight : 0;
}
