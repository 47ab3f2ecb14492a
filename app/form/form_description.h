#pragma once

#include <array>
#include <string_view>

// The main window, described once for every implementation of it (the Qt
// window on Linux, the native window on Windows): the names, classes,
// places, texts and Tab order of its controls. Texts are UTF-8, with "\n"
// for a line break, which each window writes as its text boxes do. Places
// are pixels within the parent: the window's client area for the page
// control, the page for the controls on a page.
namespace addr2en::form {

enum class Kind { kPageControl, kPage, kLabel, kMemo, kButton, kImage };
enum class Parent { kWindow, kPageControl, kConvertPage, kHelpPage };

struct Rect {
  int left;
  int top;
  int width;
  int height;
};

struct Control {
  std::string_view name;
  Kind kind;
  Parent parent;
  Rect place;
  int tabOrder;  // among the controls of the parent; -1: takes no focus
  std::string_view text;
  int id;  // where the window system numbers controls; a test finds them by it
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
inline constexpr Control kPctMain = {
    "pctMain", Kind::kPageControl, Parent::kWindow, {8, 16, 433, 305}, 0, "", 100};
inline constexpr Control kTabSheet1 = {
    "TabSheet1", Kind::kPage, Parent::kPageControl, {0, 0, 0, 0}, -1, "转换", 110};
inline constexpr Control kLabel1 = {
    "Label1", Kind::kLabel, Parent::kConvertPage, {8, 16, 65, 13}, -1, "中文地址：", 111};
inline constexpr Control kLabel2 = {
    "Label2", Kind::kLabel, Parent::kConvertPage, {8, 120, 65, 13}, -1, "英文地址：", 112};
inline constexpr Control kMemo1 = {"Memo1",
                                   Kind::kMemo,
                                   Parent::kConvertPage,
                                   {8, 40, 409, 73},
                                   0,
                                   "中国北京市海淀区青松路丽景庄园,2号12B08\n",
                                   113};
inline constexpr Control kMemo2 = {"Memo2", Kind::kMemo, Parent::kConvertPage, {8, 140, 409, 89}, 1,
                                   "",      114};
inline constexpr Control kBtnTransition = {
    "btnTransition", Kind::kButton, Parent::kConvertPage, {326, 240, 75, 25}, 2, "转换", 115};
inline constexpr Control kTabSheet2 = {
    "TabSheet2", Kind::kPage, Parent::kPageControl, {0, 0, 0, 0}, -1, "帮助", 120};
inline constexpr Control kImage1 = {"Image1", Kind::kImage, Parent::kHelpPage, {8, 16, 72, 24}, -1,
                                    "",       121};
// The bold title: white, then black one pixel up and left over it.
inline constexpr Control kLabel3 = {
    "Label3", Kind::kLabel, Parent::kHelpPage, {88, 24, 84, 13}, -1, "地址转换工具", 122};
inline constexpr Control kLabel4 = {
    "Label4", Kind::kLabel, Parent::kHelpPage, {87, 23, 84, 13}, -1, "地址转换工具", 123};
inline constexpr Control kLabel5 = {
    "Label5", Kind::kLabel, Parent::kHelpPage, {184, 24, 28, 13}, -1, "v1.0", 124};
// Right-aligned: its right edge stays at 411 whatever the text's width.
inline constexpr Control kLabel6 = {
    "Label6", Kind::kLabel, Parent::kHelpPage, {250, 256, 161, 13}, -1, "版权所有 © 墨鸥工具", 125};
// Read-only, with a vertical scroll bar, on silver.
inline constexpr Control kMemo3 = {"Memo3",
                                   Kind::kMemo,
                                   Parent::kHelpPage,
                                   {8, 64, 409, 185},
                                   0,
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
                                   126};

inline constexpr std::array<const Control*, 14> kControls = {
    &kPctMain,   &kTabSheet1, &kLabel1, &kLabel2, &kMemo1,  &kMemo2,  &kBtnTransition,
    &kTabSheet2, &kImage1,    &kLabel3, &kLabel4, &kLabel5, &kLabel6, &kMemo3};

// Colours of the help tab, as 0xRRGGBB.
inline constexpr unsigned kMemo3Colour = 0xC0C0C0;
inline constexpr unsigned kLabel3Colour = 0xFFFFFF;
inline constexpr unsigned kLabel4Colour = 0x000000;

}  // namespace addr2en::form
