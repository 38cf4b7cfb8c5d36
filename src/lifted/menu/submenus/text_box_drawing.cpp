// A text box drawn: a header band and a body band inside a one-unit frame, in one packet, then,
// once the box is open, its caption with a shadow and the marks its owner switched on. The frame
// follows the animated rectangle, the caption and the marks the target.
#include "lifted/menu/machine_view/routines.h"
#include "lifted/menu/submenus/routines.h"
#include "lifted/menu/submenus/sprite_packet.h"
#include "lifted/render/primitives/records.h"

namespace lifted {

using namespace submenus;

// The marks' icons: beside the top-left corner, beside the bottom-left, at the bottom-right.
constexpr i32 kTopLeftMark = 0, kBottomLeftMark = 1, kBottomRightMark = 4;

namespace {

constexpr u32 kPiecesPerBand = 4;
constexpr i32 kCaptionLimit = 255;
constexpr i32 kNormalPass = 0, kShadowPass = 1;

i32 FrameAlpha(Ptr<SubmenuTextBox> box) {
  if (box->translucent != 0) return Div(2 * box->alpha, 3);
  return box->alpha;
}

u64 FrameBlend(Ptr<SubmenuTextBox> box, bool animating) {
  if (box->translucent != 0) return kNormalBlend;
  return animating ? kAdditive : kNoBlend;
}

void SetColour(Ptr<FlatColourWords> colour, i32 red, i32 green, i32 blue, i32 alpha) {
  colour->r = red, colour->g = green, colour->b = blue, colour->a = alpha;
}

// The top line and the header's sides and fill, `depth` units tall with the line.
Ptr<void> DrawHeaderBand(Ptr<SubmenuTextBox> box, Ptr<void> cursor, Ptr<void> colour, F32 depth) {
  const F32 z = TextBoxHeaderDepth;
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->top_line, colour, box->x, box->y, box->width,
                                1.0f, z);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->left_line, colour, box->x, box->y + 1.0f,
                                1.0f, depth - 1.0f, z);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->right_line, colour,
                                (box->x + box->width) - 1.0f, box->y + 1.0f, 1.0f, depth - 1.0f, z);
  return SubmenuEmitPrimitive(cursor, WindowSprites->fill, colour, box->x + 1.0f, box->y + 1.0f,
                              box->width - 2.0f, depth - 1.0f, z);
}

// The bottom line and the body's sides and fill, below the header.
Ptr<void> DrawBodyBand(Ptr<SubmenuTextBox> box, Ptr<void> cursor, Ptr<void> colour) {
  const F32 z = TextBoxBodyDepth;
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->bottom_line, colour, box->x,
                                (box->y + box->height) - 1.0f, box->width, 1.0f, z);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->left_line, colour, box->x,
                                box->y + box->header_height, 1.0f,
                                (box->height - box->header_height) - 1.0f, z);
  cursor = SubmenuEmitPrimitive(cursor, WindowSprites->right_line, colour,
                                (box->x + box->width) - 1.0f, box->y + box->header_height, 1.0f,
                                (box->height - box->header_height) - 1.0f, z);
  return SubmenuEmitPrimitive(cursor, WindowSprites->fill, colour, box->x + 1.0f,
                              box->y + box->header_height, box->width - 2.0f,
                              (box->height - box->header_height) - 1.0f, z);
}

void DrawCaptionAndMarks(Ptr<SubmenuTextBox> box, Ptr<FlatColourWords> colour) {
  // The caption keeps the box's own alpha, translucent or not.
  SetColour(colour, TextBoxCaptionColour[0], TextBoxCaptionColour[1], TextBoxCaptionColour[2],
            box->alpha);
  const F32 depth = TextBoxCaptionDepth;
  SubmenuDrawString(box->caption, kCaptionLimit, kShadowPass, colour, (box->target_x + 8.0f) + 1.0f,
                    (box->target_y + 5.0f) + 1.0f, depth);
  SubmenuDrawString(box->caption, kCaptionLimit, kNormalPass, colour, box->target_x + 8.0f,
                    box->target_y + 5.0f, depth);
  if (box->mark_top_left != 0) {
    SubmenuDrawIcon(kTopLeftMark, box->target_x - 20.0f, box->target_y + 8.0f, depth);
  }
  if (box->mark_bottom_left != 0) {
    SubmenuDrawIcon(kBottomLeftMark, box->target_x - 20.0f,
                    (box->target_y + box->target_height) - 24.0f, depth);
  }
  if (box->mark_bottom_right != 0) {
    SubmenuDrawIcon(kBottomRightMark, box->target_x + box->target_width,
                    (box->target_y + box->target_height) - 24.0f, depth);
  }
}

}  // namespace

// The game counted the header band in the sprite tag even when it drew none (a header at or
// below 0, or a negative height), so the GS read the following bytes as sprites: the tag counts
// the bands drawn.
void SubmenuDrawTextBox::Body(Ptr<SubmenuTextBox> box) {
  if (box->state == kSubmenuNew) return;
  if (box->state == kSubmenuOpening && box->delay != 0) return;
  if (box->width == 0.0f) return;
  if (box->height == 0.0f) return;
  const u16 phase = box->state_and_settled;
  const bool animating = phase == 1 || phase == 2;

  PacketWriter packet(Packet2dBuffers[Packet2dBufferIndex]);
  const bool has_body = box->height > box->header_height;
  const F32 header = has_body ? box->header_height.Load() : box->height.Load();
  const bool has_header = header > 0.0f;
  const u32 pieces = (has_header ? kPiecesPerBand : 0) + (has_body ? kPiecesPerBand : 0);
  WriteSpriteHead(packet, FrameBlend(box, animating), kSubmenuPage,
                  box->translucent != 0 || animating, pieces);

  // Without a header band of its own the whole box takes the body colour.
  const Local<FlatColourWords> colour;
  if (box->header_height == 1.0f) {
    SetColour(colour, box->body_red, box->body_green, box->body_blue, FrameAlpha(box));
  } else {
    SetColour(colour, box->header_red, box->header_green, box->header_blue, FrameAlpha(box));
  }
  Ptr<void> cursor = packet.cursor();
  if (has_header) cursor = DrawHeaderBand(box, cursor, colour, header);
  if (has_body) {
    SetColour(colour, box->body_red, box->body_green, box->body_blue, FrameAlpha(box));
    cursor = DrawBodyBand(box, cursor, colour);
  }
  // The box's description gives no return address for this send: the entry + 4 stands.
  Submenu2DGifPath3(cursor);

  if (box->settled == 0) return;
  DrawCaptionAndMarks(box, colour);
}

namespace {

constexpr F32 kDimMark = 28.0f;

// Mark `number` (1 to 3) glows with the message's pulse when it is the last page turn, or when no
// page has been turned; the others are dim.
F32 MarkAlpha(Ptr<SubmenuMessageRecord> message, u8 number) {
  const u8 turn = message->page_turn;
  if (turn == 0 || turn == number) return message->pulse;
  return kDimMark;
}

}  // namespace

// The marks of a text box that pages a message, blended over the plain ones, once the box is
// open. Each point is where the icon's anchor goes.
void SubmenuDrawTextBoxMarks::Body(Ptr<SubmenuTextBox> box, Ptr<SubmenuMessageRecord> message) {
  if (box->state == kSubmenuNew) return;
  if (box->state == kSubmenuOpening && box->delay != 0) return;
  if (box->width == 0.0f) return;
  if (box->height == 0.0f) return;
  if (box->settled == 0) return;
  if (box->mark_top_left != 0) {
    const F32 alpha = MarkAlpha(message, 1);
    SubmenuDrawIconAnchored.From(0x28FB38, kTopLeftMark, box->target_x - 20.0f,
                                 box->target_y + 8.0f, TextBoxMarkDepths[0], alpha);
  }
  if (box->mark_bottom_left != 0) {
    const F32 alpha = MarkAlpha(message, 2);
    SubmenuDrawIconAnchored.From(0x28FB9C, kBottomLeftMark, box->target_x - 20.0f,
                                 (box->target_y + box->target_height) - 24.0f, TextBoxMarkDepths[1],
                                 alpha);
  }
  if (box->mark_bottom_right != 0) {
    const F32 alpha = MarkAlpha(message, 3);
    SubmenuDrawIconAnchored.From(
        0x28FC0C, kBottomRightMark, ((box->target_x + box->target_width) + 2.0f) - 2.0f,
        (box->target_y + box->target_height) - 24.0f, TextBoxMarkDepths[2], alpha);
  }
}

}  // namespace lifted
