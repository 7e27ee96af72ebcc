/*
 * Runs the whole content build on small throwaway asset folders and checks what happens to the
 * pictures. Results are read back from the output: content.json leads to the catalog, the catalog
 * to a slice of a pack, and cairo decodes that slice into pixels to compare. One test follows a
 * picture through being added, left alone, changed and removed; the other checks that bad input is
 * refused with a message naming the cause.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>
#include <sstream>

#include "packs/build/build.h"
#include "packs/build/content_error.h"
#include "packs/build/pack_file.h"
#include "packs/music/render.h"
#include "temp_folder.h"

namespace zv::packs {
namespace {

using testing::TempFolder;
using Json = nlohmann::ordered_json;

// Red on the left half, blue on the right, and a transparent strip along the bottom.
constexpr std::string_view kFlag = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">
<rect x="0" y="0" width="32" height="24" fill="#FF0000"/><rect x="32" y="0" width="32" height="24" fill="#0000FF"/></svg>)";

// Assets and output both live under the given folder, so a second Build with the same folder finds
// the output of the first, which the checks on repeated builds depend on.
BuildOptions Options(const TempFolder& folder) {
    return {.assets = folder.Path() / "assets", .out = folder.Path() / "out", .soundFont = music::FindSoundFont(), .jobs = 2};
}

// Reads in binary so that pack bytes are not altered. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Rows follow one another from the top without padding, so a pixel is found at y * width + x. At
// does no range check; x and y must lie inside the picture.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    [[nodiscard]] std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};

// A picture that cannot be decoded comes back as 0 by 0 with no pixels, so callers check the size
// before they read one.
Pixels DecodePng(const std::string& png) {
    struct Reader {
        const std::string* bytes;
        std::size_t at = 0;
    } reader{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            // Cairo asks for the data in pieces, so the position is kept between calls. A lambda
            // that becomes a C function pointer can capture nothing, hence the state arrives
            // through the closure pointer.
            auto* r = static_cast<Reader*>(closure);
            if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(data, r->bytes->data() + r->at, length);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    Pixels pixels;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        pixels.width = cairo_image_surface_get_width(surface);
        pixels.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x) {
                std::uint32_t value = 0;
                // A row in cairo's memory can be longer than width * 4 bytes, so rows are stepped
                // by the stride. Copying four bytes into an integer gives alpha in the top byte
                // whatever the byte order, so opaque red reads as 0xFFFF0000.
                std::memcpy(&value, data + y * stride + x * 4, 4);
                pixels.argb.push_back(value);
            }
        }
    }
    cairo_surface_destroy(surface);
    return pixels;
}

// The bytes of one asset, found through the catalog like the game finds them.
std::string AssetBytes(const std::filesystem::path& out, const std::string& key, std::string* type = nullptr) {
    const Json content = Json::parse(ReadFile(out / "content.json"));
    const Json catalog = Json::parse(ReadFile(out / content["catalog"].get<std::string>()));
    // An unknown key gives an empty result and leaves type untouched, which is how the test sees
    // that a removed picture is gone. The check must come before the lookup, since indexing a
    // const JSON object with a missing key is undefined.
    if (!catalog["assets"].contains(key)) return {};
    const Json& entry = catalog["assets"][key];
    if (type) *type = entry["type"].get<std::string>();
    return ReadFile(out / entry["pack"].get<std::string>())
        .substr(entry["offset"].get<std::size_t>(), entry["size"].get<std::size_t>());
}

TEST(Art, RendersEachSvgToAPngUnderItsKeyAndOnlyWhenItChanged) {
    TempFolder folder;
    folder.Write("assets/art/pics/flag.svg", kFlag);
    folder.Write("assets/art/README.md", "notes are skipped\n");
    folder.Write("assets/art/special/tone/cover.svg", kFlag);
    const BuildSummary first = Build(Options(folder));
    // One step for each of the two SVG files; the README adds none.
    EXPECT_EQ(first.steps.ran, 2);
    // A special track's picture takes the slash its address starts with.
    EXPECT_EQ(AssetBytes(folder.Path() / "out", "/special/tone/cover").substr(1, 3), "PNG");
    std::string type;
    const std::string png = AssetBytes(folder.Path() / "out", "pics/flag", &type);
    EXPECT_EQ(type, "image/png");
    const Pixels pixels = DecodePng(png);
    ASSERT_EQ(pixels.width, 64);
    ASSERT_EQ(pixels.height, 32);
    EXPECT_EQ(pixels.At(4, 4), 0xFFFF0000u);
    EXPECT_EQ(pixels.At(60, 20), 0xFF0000FFu);
    // The rectangles end at y = 24 of 32, so a point at y = 30 lies in the uncovered strip.
    EXPECT_EQ(pixels.At(30, 30) >> 24, 0u);  // the canvas outside the shapes stays transparent

    EXPECT_EQ(Build(Options(folder)).steps.ran, 0);
    EXPECT_EQ(AssetBytes(folder.Path() / "out", "pics/flag"), png);  // the same picture gives the same bytes

    std::string blue(kFlag);
    // Only the left rectangle changes, from red to green, and the other SVG is untouched, so the
    // next build must run exactly one step.
    blue.replace(blue.find("#FF0000"), 7, "#00FF00");
    folder.Write("assets/art/pics/flag.svg", blue);
    EXPECT_EQ(Build(Options(folder)).steps.ran, 1);
    EXPECT_EQ(DecodePng(AssetBytes(folder.Path() / "out", "pics/flag")).At(4, 4), 0xFF00FF00u);

    // A picture taken out takes its render, its stamp and their folders with it.
    std::filesystem::remove(folder.Path() / "assets/art/pics/flag.svg");
    // With this folder gone too no picture is left, and so the art pack itself must disappear.
    std::filesystem::remove_all(folder.Path() / "assets/art/special");
    Build(Options(folder));
    EXPECT_TRUE(AssetBytes(folder.Path() / "out", "pics/flag").empty());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out/work/art/pics"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out/work/stamps/art/pics"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "out/packs/art.zvpk"));
}

TEST(Art, RefusesPicturesItCannotDrawAndKeysTakenTwice) {
    // Each row adds one bad file beside a good flag.svg. In the last, files/pics/flag.png and
    // art/pics/flag.svg would both answer to the key pics/flag.
    const std::vector<std::tuple<const char*, const char*, std::string_view, const char*>> cases = {
        {"not svg", "assets/art/pics/a.svg", "<svg xmlns='http://www.w3.org/2000/svg'", "not a readable SVG"},
        {"no size", "assets/art/pics/a.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect width='4' height='4'/></svg>",
         "gives no size"},
        {"raster in art", "assets/art/pics/a.png", "\x89PNG", "SVG pictures only"},
        {"key taken", "assets/files/pics/flag.png", "\x89PNG", "also taken by a file under files/"},
    };
    for (const auto& [what, file, text, message] : cases) {
        // A new folder for each case keeps the bad file of one from showing up in the next.
        TempFolder folder;
        folder.Write("assets/art/pics/flag.svg", kFlag);
        folder.Write(file, text);
        try {
            (void)Build(Options(folder));
            // This failure is not fatal, so the remaining cases still run.
            ADD_FAILURE() << what << ": accepted";
        } catch (const ContentRefused& refused) {
            const std::string listed = refused.what();
            EXPECT_NE(listed.find(message), std::string::npos) << what << "\n" << listed;
            // The message must also point at the art folder, even where the clashing file lies
            // under files/.
            EXPECT_NE(listed.find("art/pics/"), std::string::npos) << what << "\n" << listed;
        }
    }
}

}  // namespace
}  // namespace zv::packs
