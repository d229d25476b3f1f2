#include "tests/support/demo_form.h"

namespace forms::harness {

// The design sheet of the demonstration form (twips).
void demo_form::design() {
    Caption = "Demo";
    BorderStyle = vbFixedSingle;
    KeyPreview = true;
    BackColor = RGB(192, 192, 192);
    Move(0, 0, 9000, 7000);

    Label1.Move(120, 120, 1800, 300);
    Label1.Caption = "Label one";
    Label1.BackStyle = 0;
    Text1.Move(2040, 120, 2400, 300);
    Text1.Text = "";
    List1.Move(120, 600, 1800, 1500);
    Combo1.Move(2040, 600, 2400, 315);
    Combo1.Style = 2;

    Picture1.Move(4600, 120, 4200, 2400);
    Picture1.AutoRedraw = true;
    Picture1.BackColor = RGB(255, 255, 255);
    Picture1.ScaleMode = vbPixels;
    VScroll1.set_container(&Picture1);
    VScroll1.Move(256, 0, 16, 156);
    VScroll1.Min = 0;
    VScroll1.Max = 20;
    VScroll1.LargeChange = 5;
    HScroll1.Move(120, 2200, 4320, 255);
    HScroll1.Max = 100;
    HScroll1.SmallChange = 4;
    HScroll1.LargeChange = 20;

    Image1.Move(2040, 1100, 600, 600);
    Shape1.Move(2800, 1100, 900, 600);
    Shape1.FillStyle = 0;
    Shape1.FillColor = RGB(0, 0, 255);
    Timer1.Interval = 100;
    Timer1.Enabled = false;

    Command1.Move(120, 2600, 1400, 420);
    Command1.Caption = "Ask";
    Option1.Move(1700, 2600, 1200, 300);
    Option1.Caption = "One";
    Option2.Move(1700, 2900, 1200, 300);
    Option2.Caption = "Two";
    Check1.Move(3000, 2600, 1400, 300);
    Check1.Caption = "Check";
    File1.Move(120, 3200, 2400, 1500);
    Command3D1.Move(2700, 3200, 1230, 420);
    Command3D1.Caption = "3-D";
    Check3D1.Move(2700, 3700, 1400, 300);
    Check3D1.Caption = "3-D check";
    Panel3D1.Move(4600, 2700, 4200, 500);
    Panel3D1.Caption = "Panel";
    Frame3D1.Move(4600, 3300, 2000, 1400);
    Frame3D1.Caption = "3-D frame";
    Frame1.Move(6700, 3300, 2100, 1400);
    Frame1.Caption = "Frame";
    Label2.set_container(&Frame1);
    Label2.Move(120, 300, 1800, 300);
    Label2.Caption = "Inside";
    Button(0).Move(120, 4900, 1000, 420);
    Button(0).Caption = "B0";

    // Wiring.
    Label1.Click = [this] { Label1_Click(); };
    Text1.Change = [this] { Text1_Change(); };
    List1.Click = [this] { List1_Click(); };
    VScroll1.Change = [this] { VScroll1_Change(); };
    VScroll1.Scroll = [this] { VScroll1_Scroll(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    Command1.Click = [this] { Command1_Click(); };
    Check1.Click = [this] { Check1_Click(); };
    Command3D1.Click = [this] { Command3D1_Click(); };
    Picture1.MouseDown = [this](int16_t b, int16_t s, float x, float y) { Picture1_MouseDown(b, s, x, y); };
    Combo1.Click = [this] { Combo1_Click(); };
    Option1.Click = [this] { Option1_Click(); };
    Option2.Click = [this] { Option2_Click(); };
    Image1.Click = [this] { Image1_Click(); };
    HScroll1.Change = [this] { HScroll1_Change(); };
    Check3D1.ClickValue = [this](bool v) { Check3D1_Click(v); };
    Panel3D1.Click = [this] { Panel3D1_Click(); };
    Frame3D1.Click = [this] { Frame3D1_Click(); };
    Label2.Click = [this] { Label2_Click(); };
    List1.DblClick = [this] { List1_DblClick(); };
    Button.on(&Control::Click, [this](int16_t Index) { Button_Click(Index); });
}

}  // namespace forms::harness
