// The one screen of the model, which the GDI and the system metrics share.
#pragma once

namespace win32ui::gdi
{

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// The task bar takes the bottom 40 pixels.
constexpr int kWorkAreaHeight = 1040;

} // namespace win32ui::gdi
