/*
 * Registers the program's window classes from one constant table, kClasses. RegisterWindowClasses
 * walks the rows in order, turns each row's icon, cursor and background choice into handles, and
 * passes the result to RegisterClassA. The window procedures come from a single shared
 * ClassProcedures object that WindowProcedures returns. A procedure has to be stored there before
 * registration, since its value is copied into the class at that moment.
 */
#include "shell/win32/WindowClasses.h"

#include "shell/ResourceIds.h"

namespace quill {
namespace {

// Repaints the whole window when its width (2) or height (1) changes.
constexpr UINT kRedraw = CS_HREDRAW | CS_VREDRAW;                       // 3
// Adds 8; without CS_DBLCLKS a window receives no double-click messages.
constexpr UINT kRedrawDbl = kRedraw | CS_DBLCLKS;                       // 11
// Adds 128: CS_PARENTDC lets a child draw with the clipping region of its parent.
constexpr UINT kRedrawDblParent = kRedraw | CS_DBLCLKS | CS_PARENTDC;   // 139

enum class Icon { None, Program };
enum class Cursor { None, Arrow, Placement };
enum class Background { None, Shell, White, LightGrey, Black, WindowColour, TipYellow };

// One row of the table. The procedure is a pointer to a member of ClassProcedures, not a function
// address, so the table can stay constant while the procedure is looked up at registration.
struct ClassRow {
  const char* name;
  UINT style;
  int windowExtra;
  Icon icon;
  Cursor cursor;
  Background background;
  WNDPROC ClassProcedures::*procedure;
};

// In registration order.
const ClassRow kClasses[] = {
    {"Quillora 2.0", kRedraw, 0, Icon::Program, Cursor::Arrow, Background::Shell, &ClassProcedures::main},
    {"TovanelMDI", kRedrawDbl, 4, Icon::None, Cursor::None, Background::White, &ClassProcedures::document},
    {"SuperStatic", kRedraw, 0, Icon::None, Cursor::Arrow, Background::LightGrey, &ClassProcedures::superStatic},
    {"PDPopup", kRedraw, 0, Icon::None, Cursor::None, Background::TipYellow, &ClassProcedures::popupTip},
    {"supermeter", kRedraw, 0, Icon::None, Cursor::Arrow, Background::LightGrey, &ClassProcedures::meter},
    {"supermoving", kRedraw, 0, Icon::None, Cursor::Placement, Background::WindowColour, &ClassProcedures::moving},
    {"viewwnd", kRedrawDbl, 0, Icon::Program, Cursor::Arrow, Background::Shell, &ClassProcedures::pageView},
    {"TovanelScreen", kRedraw, 0, Icon::Program, Cursor::Arrow, Background::Black, &ClassProcedures::fullScreen},
    {"toolsbox", kRedrawDbl, 0, Icon::None, Cursor::Arrow, Background::LightGrey, &ClassProcedures::toolsBox},
    {"TovanelSlide", kRedraw, 0, Icon::Program, Cursor::None, Background::Black, &ClassProcedures::slide},
    {"previewwnd", kRedraw, 4, Icon::None, Cursor::None, Background::Shell, &ClassProcedures::preview},
    {"albumwnd", kRedraw, 0, Icon::None, Cursor::Arrow, Background::Shell, &ClassProcedures::album},
    {"albumpicwnd", kRedrawDblParent, 0, Icon::None, Cursor::Arrow, Background::Shell, &ClassProcedures::albumPicture},
    {"stitchwnd", kRedraw, 4, Icon::None, Cursor::Arrow, Background::LightGrey, &ClassProcedures::stitch},
    {"TempPhotoWnd", kRedrawDbl, 4, Icon::None, Cursor::Arrow, Background::LightGrey, &ClassProcedures::templatePhoto},
    {"TemplateWnd", kRedrawDbl, 0, Icon::None, Cursor::Arrow, Background::White, &ClassProcedures::templatePage},
    {"TempTextWnd", kRedraw, 0, Icon::None, Cursor::Arrow, Background::White, &ClassProcedures::templateText},
    {"superwnd", kRedraw, 0, Icon::None, Cursor::Arrow, Background::None, &ClassProcedures::panel},
    {"sampwnd", kRedraw, 0, Icon::None, Cursor::Arrow, Background::None, &ClassProcedures::sampleStrip},
};

// Shell and TipYellow create a new brush on each call; once a class is registered the system owns
// its brush and deletes it with the class. Stock brushes need no deletion.
HBRUSH BackgroundBrush(Background b) {
  switch (b) {
    case Background::Shell: return CreateSolidBrush(kShellColour);
    case Background::White: return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    case Background::LightGrey: return static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    case Background::Black: return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // A system colour passed as a class brush must be its index plus one, so that index 0 is not
    // mistaken for null.
    case Background::WindowColour: return reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    case Background::TipYellow: return CreateSolidBrush(RGB(192, 192, 64));
    // With a null brush the system erases nothing, so the window has to paint its own background.
    case Background::None: return nullptr;
  }
  return nullptr;
}

}  // namespace

// The function-local static is built on first use, so callers can fill it at any point of
// start-up, and all of them see the same object.
ClassProcedures& WindowProcedures() {
  static ClassProcedures procedures;
  return procedures;
}

// Stops at the first class the system refuses; the rows before it stay registered.
bool RegisterWindowClasses(HINSTANCE instance) {
  ClassProcedures& procs = WindowProcedures();
  for (const ClassRow& row : kClasses) {
    WNDCLASSA wc = {};
    wc.style = row.style;
    WNDPROC proc = procs.*row.procedure;
    // Windows of a class without a procedure can still be created. Setting the member later does
    // not change a class already registered.
    wc.lpfnWndProc = proc ? proc : DefWindowProcA;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = row.windowExtra;
    wc.hInstance = instance;
    wc.hIcon = row.icon == Icon::Program ? LoadIconA(instance, MAKEINTRESOURCEA(IDI_QUILLORA)) : nullptr;
    switch (row.cursor) {
      // A null instance selects the system's predefined cursors; the placement cursor is loaded
      // from the program's own resources.
      case Cursor::Arrow: wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); break;
      case Cursor::Placement: wc.hCursor = LoadCursorA(instance, MAKEINTRESOURCEA(IDC_PLACEMENT)); break;
      case Cursor::None: wc.hCursor = nullptr; break;
    }
    wc.hbrBackground = BackgroundBrush(row.background);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = row.name;
    if (!RegisterClassA(&wc)) return false;
  }
  return true;
}

}  // namespace quill
