/*
 * Starts the chart tool. It hands run_charter bitmap, PNG and SVG emitters only when the build
 * defines CORVANTA_WITH_PICTURES; otherwise the picture list passed is empty.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/charter.h"

#ifdef CORVANTA_WITH_PICTURES
#include "chartview/chartshow.h"

namespace {

// Wraps one picture format in an emitter that maps the tool's chart mode to the display mode; any
// mode other than small or text is drawn large.
corvanta::cli::EmitFunction picture(corvanta::chart::PictureFormat format) {
    return [format](const corvanta::cli::ChartInput& in, std::string& bytes, std::string& error) {
        using corvanta::chart::DisplayMode;
        using corvanta::cli::ChartMode;
        const DisplayMode mode = in.mode == ChartMode::small  ? DisplayMode::small
                                 : in.mode == ChartMode::text ? DisplayMode::text
                                                              : DisplayMode::large;
        return corvanta::chart::encode_chart_picture(in.script, in.code, mode, format, bytes,
                                                     error);
    };
}

} // namespace
#endif

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Only these formats are added on top of whatever emitters run_charter provides itself; the
    // names are matched against --emit there.
    std::vector<corvanta::cli::Emitter> pictures;
#ifdef CORVANTA_WITH_PICTURES
    pictures.push_back({"bmp", picture(corvanta::chart::PictureFormat::bmp)});
    pictures.push_back({"png", picture(corvanta::chart::PictureFormat::png)});
    pictures.push_back({"svg", picture(corvanta::chart::PictureFormat::svg)});
#endif
    return corvanta::cli::run_charter(args, pictures, std::cin, std::cout, std::cerr);
}
