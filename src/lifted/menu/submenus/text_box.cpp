// A submenu text box: a captioned panel of a header band and a body that opens from its centre
// line and closes onto it.
#include "lifted/library/format/routines.h"
#include "lifted/menu/submenus/routines.h"

namespace lifted {

namespace {

constexpr i32 kHeaderRed = 5, kHeaderGreen = 125, kHeaderBlue = 150;
constexpr i32 kBodyRed = 2, kBodyGreen = 99, kBodyBlue = 119;
constexpr i32 kOpaque = 128;

}  // namespace

// The box starts new and of no size; the first update sets up its opening. The current corner,
// the settled count and the marks stay as the owner left them. The caption is formatted into its
// sixteen bytes unbounded: the callers pass short captions of the game's data.
void SubmenuInitTextBox::Body(Ptr<SubmenuTextBox> box, Ptr<char> caption, u32 delay, F32 x, F32 y,
                              F32 width, F32 height, F32 header_height) {
  box->delay = static_cast<u8>(delay);
  box->width = 0.0f;
  box->height = 0.0f;
  box->translucent = 0;
  box->target_x = x;
  box->target_y = y;
  box->target_width = width;
  box->target_height = height;
  box->header_height = header_height;
  box->header_red = kHeaderRed;
  box->header_green = kHeaderGreen;
  box->header_blue = kHeaderBlue;
  box->body_red = kBodyRed;
  box->body_green = kBodyGreen;
  box->body_blue = kBodyBlue;
  box->alpha_copy = kOpaque;
  box->alpha = kOpaque;
  FormatString(box->caption, TextBoxCaptionFormat, {caption});
  box->state = kSubmenuNew;
}

}  // namespace lifted
