#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

// The main window, described once for every implementation of it (the Qt
// window on Linux, the native window on Windows): each control with its
// class, parent, place, text, Tab order and look. Both windows make their
// controls by walking kControls; what every control of a kind does (a memo
// wraps at its edge, Enter on a button presses it) is written once in each
// window. Texts are UTF-8, with "\n" for a line break, which each window
// writes as its text boxes do. Places are pixels within the parent.
namespace addr2en::form {

enum class Kind { kPageControl, kPage, kLabel, kMemo, kButton, kImage };
enum class Alignment { kLeft, kRight };
enum class ScrollBars { kNone, kVertical };

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Control {
  std::string_view name;
  Kind kind;
  std::string_view parent = {};  // the name of the control it lies on; "" for the window
  Rect place = {};               // none for a page: it fills its page control
  int tabOrder = -1;             // among the controls of the parent; -1: takes no focus
  std::string_view text = {};    // a page's is its tab's caption
  int id = 0;  // where the window system numbers controls; a test finds them by it
  // A label's text against its box; a right-aligned one keeps its right edge
  // wherever the text ends.
  Alignment alignment = Alignment::kLeft;
  bool readOnly = false;  // a memo whose text can be selected and copied, not changed
  ScrollBars scrollBars = ScrollBars::kNone;
  // A label's or a memo's background and text colours as 0xRRGGBB; none:
  // the system's.
  std::optional<unsigned> colour = {};
  std::optional<unsigned> fontColour = {};
  bool fontBold = false;
  bool transparent = false;       // a label through which the labels beneath it show
  std::string_view picture = {};  // an image's: NAME for app/resources/NAME.png, built in
};

// The window.
inline constexpr std::string_view kApplicationTitle = "墨鸥工具-地址转换";
inline constexpr std::string_view kCaption = "墨鸥工具-地址转换（简体中文->英文）";
inline constexpr Rect kWindow = {317, 245, 449, 330};  // first place; client size
// The font of every control: a Song typeface, characters 13 pixels high.
inline constexpr std::string_view kFontFace = "宋体";
inline constexpr int kFontPixels = 13;

// The controls, in the order of their creation: a later one lies over an
// earlier one where they meet (Label4 over Label3).
inline constexpr Control kPctMain = {.name = "pctMain",
                                     .kind = Kind::kPageControl,
                                     .place = {8, 16, 433, 305},
                                     .tabOrder = 0,
                                     .id = 100};
inline constexpr Control kTabSheet1 = {
    .name = "TabSheet1", .kind = Kind::kPage, .parent = "pctMain", .text = "转换", .id = 110};
inline constexpr Control kLabel1 = {.name = "Label1",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet1",
                                    .place = {8, 16, 65, 13},
                                    .text = "中文地址：",
                                    .id = 111};
inline constexpr Control kLabel2 = {.name = "Label2",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet1",
                                    .place = {8, 120, 65, 13},
                                    .text = "英文地址：",
                                    .id = 112};
inline constexpr Control kMemo1 = {.name = "Memo1",
                                   .kind = Kind::kMemo,
                                   .parent = "TabSheet1",
                                   .place = {8, 40, 409, 73},
                                   .tabOrder = 0,
                                   .text = "中国北京市海淀区青松路丽景庄园,2号12B08\n",
                                   .id = 113};
inline constexpr Control kMemo2 = {.name = "Memo2",
                                   .kind = Kind::kMemo,
                                   .parent = "TabSheet1",
                                   .place = {8, 140, 409, 89},
                                   .tabOrder = 1,
                                   .id = 114};
inline constexpr Control kBtnTransition = {.name = "btnTransition",
                                           .kind = Kind::kButton,
                                           .parent = "TabSheet1",
                                           .place = {326, 240, 75, 25},
                                           .tabOrder = 2,
                                           .text = "转换",
                                           .id = 115};
inline constexpr Control kTabSheet2 = {
    .name = "TabSheet2", .kind = Kind::kPage, .parent = "pctMain", .text = "帮助", .id = 120};
inline constexpr Control kImage1 = {.name = "Image1",
                                    .kind = Kind::kImage,
                                    .parent = "TabSheet2",
                                    .place = {8, 16, 72, 24},
                                    .id = 121,
                                    .picture = "logo"};
// The bold title, engraved: black over a white copy one pixel to the lower
// right.
inline constexpr Control kLabel3 = {.name = "Label3",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet2",
                                    .place = {88, 24, 84, 13},
                                    .text = "地址转换工具",
                                    .id = 122,
                                    .fontColour = 0xFFFFFF,
                                    .fontBold = true,
                                    .transparent = true};
inline constexpr Control kLabel4 = {.name = "Label4",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet2",
                                    .place = {87, 23, 84, 13},
                                    .text = "地址转换工具",
                                    .id = 123,
                                    .fontColour = 0x000000,
                                    .fontBold = true,
                                    .transparent = true};
inline constexpr Control kLabel5 = {.name = "Label5",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet2",
                                    .place = {184, 24, 28, 13},
                                    .text = "v1.0",
                                    .id = 124};
inline constexpr Control kLabel6 = {.name = "Label6",
                                    .kind = Kind::kLabel,
                                    .parent = "TabSheet2",
                                    .place = {250, 256, 161, 13},
                                    .text = "版权所有 © 墨鸥工具",
                                    .id = 125,
                                    .alignment = Alignment::kRight};
inline constexpr Control kMemo3 = {
    .name = "Memo3",
    .kind = Kind::kMemo,
    .parent = "TabSheet2",
    .place = {8, 64, 409, 185},
    .tabOrder = 0,
    .text =
        "工具的用途\n"
        "=========\n"
        "我在申请国际域名的时候，因为要填英文地址，所以就想到了要做\n"
        "这个工具。\n"
        "如果你有类似的用途，也许这个工具可以帮一点忙。\n"
        "\n"
        "工具的局限\n"
        "=========\n"
        "由于汉语拼音多音字的情况非常多，而有些地名的命名又非常古怪\n"
        "，实在没办法确定它的正确读音，所以遇到这种情况多音字将会被\n"
        "用括号括起来。最后由使用者来做选择。\n"
        "\n"
        "****** 转换结果并不保证完全正确，仅供参考 ******\n",
    .id = 126,
    .readOnly = true,
    .scrollBars = ScrollBars::kVertical,
    .colour = 0xC0C0C0};

inline constexpr std::array<const Control*, 14> kControls = {
    &kPctMain,   &kTabSheet1, &kLabel1, &kLabel2, &kMemo1,  &kMemo2,  &kBtnTransition,
    &kTabSheet2, &kImage1,    &kLabel3, &kLabel4, &kLabel5, &kLabel6, &kMemo3};

// The controls on `parent` that take the focus, in their Tab order.
inline std::vector<const Control*> TabStops(std::string_view parent) {
  std::vector<const Control*> stops;
  for (const Control* control : kControls) {
    if (control->parent == parent && control->tabOrder >= 0) stops.push_back(control);
  }
  std::stable_sort(stops.begin(), stops.end(),
                   [](const Control* a, const Control* b) { return a->tabOrder < b->tabOrder; });
  return stops;
}

}  // namespace addr2en::form
