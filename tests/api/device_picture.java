// KAVRIX Java Metafile
// Creator: KAVRIX 11.5
// Date   : 05.03.2026, 09:07:03
// Size   : 853 603

import java.applet.*;
import java.awt.*;

public class device_picture extends Applet {
public void paint(Graphics g) {
  g.setColor (new Color (0,0,0));
  g.setColor (new Color (0,77,255));
  g.drawLine (57,86,401,86);
  g.setColor (new Color (57,255,0));
  g.drawLine (86,57,86,60);
  g.drawLine (86,63,86,66);
  g.drawLine (86,69,86,72);
  g.drawLine (86,75,86,77);
  g.drawLine (86,80,86,83);
  g.drawLine (86,86,86,89);
  g.drawLine (86,92,86,95);
  g.drawLine (86,98,86,100);
  g.drawLine (86,103,86,106);
  g.drawLine (86,109,86,112);
  g.drawLine (86,115,86,118);
  g.drawLine (86,120,86,123);
  g.drawLine (86,126,86,129);
  g.drawLine (86,132,86,135);
  g.drawLine (86,138,86,141);
  g.drawLine (86,143,86,146);
  g.drawLine (86,149,86,152);
  g.drawLine (86,155,86,158);
  g.drawLine (86,161,86,163);
  g.drawLine (86,166,86,169);
  g.drawLine (86,172,86,175);
  g.drawLine (86,178,86,181);
  g.drawLine (86,184,86,186);
  g.drawLine (86,189,86,192);
  g.drawLine (86,195,86,198);
  g.drawLine (86,201,86,201);
  g.setColor (new Color (255,16,0));
  g.drawLine (172,172,287,229);
  g.drawLine (172,172,287,229);
  g.drawLine (287,229,287,230);
  g.drawLine (287,230,172,172);
  g.drawLine (172,172,172,172);
  g.drawLine (172,171,288,229);
  g.drawLine (288,229,287,231);
  g.drawLine (287,231,171,172);
  g.drawLine (171,172,172,171);
  g.drawLine (171,170,289,229);
  g.drawLine (289,229,287,231);
  g.drawLine (287,231,170,173);
  g.drawLine (170,173,171,170);
  g.setColor (new Color (255,0,0));
  g.drawLine (373,72,373,72);
  g.drawLine (374,75,374,75);
  g.drawLine (375,78,375,78);
  g.drawLine (376,81,376,81);
  g.drawLine (377,84,377,84);
  g.drawLine (377,87,378,87);
  g.drawLine (378,90,378,90);
  g.drawLine (379,93,379,93);
  g.drawLine (380,96,380,96);
  g.drawLine (381,99,381,99);
  g.drawLine (382,102,382,102);
  g.drawLine (383,105,383,105);
  g.drawLine (384,108,384,108);
  g.drawLine (385,111,385,111);
  g.drawLine (386,114,386,114);
  g.drawLine (387,117,387,117);
  g.drawLine (388,120,388,120);
  g.drawLine (389,123,389,123);
  g.drawLine (390,126,390,126);
  g.drawLine (390,129,391,129);
  g.drawLine (391,132,391,132);
  g.drawLine (392,135,392,135);
  g.drawLine (393,138,393,138);
  g.drawLine (394,141,394,141);
  g.drawLine (395,144,395,144);
  g.drawLine (396,147,396,147);
  g.drawLine (397,150,397,150);
  g.drawLine (398,153,398,153);
  g.drawLine (399,156,399,156);
  g.drawLine (400,159,400,159);
  g.drawLine (401,162,401,162);
  }
}
