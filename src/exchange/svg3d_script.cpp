/*
 * Builds the script that turns the drawing in the browser, as fixed text behind a few values of
 * the drawing. The script reads the coordinates of the numbered elements once in kvxLoad, and
 * kvxDraw computes each position from those, so rounding does not build up over many turns. While
 * a drag or a pressed button turns the model, only the legs are redrawn; on release kvxUp shows
 * the rest again. Its kvxDraw then runs kvxZOrder, which sorts the shots by depth and exchanges
 * what the elements show, since SVG paints in document order and the elements themselves stay in
 * place.
 */
#include "exchange/svg3d_script.h"

#include <cmath>

#include "core/text/number.h"

namespace vl::exchange {

namespace {

// The fixed part of the script. "@FILL@" stands for the attribute that carries an outline's colour.
// The depth ordering keeps ids and depths in numeric arrays sorted once (character codes of a string
// would wrap at 65,536 elements and show other shots). The text holds no "<" and no "&", so it stands
// in the document as plain character data.
constexpr const char* kScript = R"(var kvxObrat=0;
var kvxAkcija=0;
var kvxMisX=0;
var kvxMisY=0;
var kvxdX=0;
var kvxdY=0;
var kvxElements=0;
var pi=3.14159265358979;
var kvxX=new Array(0);
var kvxY=new Array(0);
var kvxZ=new Array(0);
var kvxCol=new Array(0);
var kvxLin=new Array(0);
var kvxPol=new Array(0);
var kvxCir=new Array(0);
var kvxTxt=new Array(0);
var kvxData=new Array(0);
var kvxTV=new Array(0);
function kvxLoad()
{
  kvxElements=parseInt(document.getElementById('end').getAttribute('elements'));
  for(var f=1;f!=kvxElements;f++)
  {
    kvxX.length=f+1;
    kvxY.length=f+1;
    kvxZ.length=f+1;
    kvxCol.length=f+1;
    kvxTV.length=f+1;
    kvxData.length=f+1;
    kvxData[f]=f;
    var mua=document.getElementById(f);
    if(mua.getAttribute('cx')!=null)
    {
      if(mua.getAttribute('cx')!='')
      {
        mua.setAttribute('type','ci');
        kvxX[f]=parseFloat(mua.getAttribute('cx'));
        kvxY[f]=parseFloat(mua.getAttribute('cy'));
        kvxZ[f]=parseFloat(mua.getAttribute('cz'));
        kvxCol[f]=mua.getAttribute('fill');
        kvxCir[kvxCir.length]=f;
      }
    }
    if(mua.getAttribute('x')!=null)
    {
      if(mua.getAttribute('x')!='')
      {
        mua.setAttribute('type','tx');
        kvxX[f]=parseFloat(mua.getAttribute('x'));
        kvxY[f]=parseFloat(mua.getAttribute('y'));
        kvxZ[f]=parseFloat(mua.getAttribute('z'));
        kvxCol[f]=mua.getAttribute('fill');
        kvxTV[f]=mua.firstChild.nodeValue;
        kvxTxt[kvxTxt.length]=f;
      }
    }
    if(mua.getAttribute('x1')!=null)
    {
      if(mua.getAttribute('x1')!='')
      {
        mua.setAttribute('type','ln');
        kvxX[f]=new Array(2);
        kvxY[f]=new Array(2);
        kvxZ[f]=new Array(2);
        kvxX[f][0]=parseFloat(mua.getAttribute('x1'));
        kvxY[f][0]=parseFloat(mua.getAttribute('y1'));
        kvxZ[f][0]=parseFloat(mua.getAttribute('z1'));
        kvxX[f][1]=parseFloat(mua.getAttribute('x2'));
        kvxY[f][1]=parseFloat(mua.getAttribute('y2'));
        kvxZ[f][1]=parseFloat(mua.getAttribute('z2'));
        kvxCol[f]=mua.getAttribute('stroke');
        kvxLin[kvxLin.length]=f;
      }
    }
    if(mua.getAttribute('points')!=null)
    {
      if(mua.getAttribute('points')!='')
      {
        mua.setAttribute('type','pn');
        var dataxy=mua.getAttribute('points').split(' ');
        var dataz=mua.getAttribute('zpoints').split(' ');
        kvxX[f]=new Array(dataxy.length);
        kvxY[f]=new Array(dataxy.length);
        kvxZ[f]=new Array(dataxy.length);
        for(var ff=0;ff!=dataxy.length;ff++)
        {
          var s=dataxy[ff].split(',');
          kvxX[f][ff]=parseFloat(s[0]);
          kvxY[f][ff]=parseFloat(s[1]);
          kvxZ[f][ff]=parseFloat(dataz[ff]);
        }
        kvxCol[f]=mua.getAttribute('@FILL@');
        kvxPol[kvxPol.length]=f;
      }
    }
  }
}
function kvxDown(e)
{
  if(kvxAkcija!=255)
  {
    kvxAkcija=1;
    kvxMisX=e.clientX;
    kvxMisY=e.clientY;
    for(var f=0;f!=kvxPol.length;f++){document.getElementById(kvxPol[f]).setAttribute('display', 'none');}
    for(var f=0;f!=kvxTxt.length;f++){document.getElementById(kvxTxt[f]).setAttribute('display', 'none');}
    for(var f=0;f!=kvxCir.length;f++){document.getElementById(kvxCir[f]).setAttribute('display', 'none');}
  }
}
function kvxUp(e)
{
  kvxAkcija=0;
  for(var f=0;f!=kvxPol.length;f++){document.getElementById(kvxPol[f]).setAttribute('display', '');}
  for(var f=0;f!=kvxTxt.length;f++){document.getElementById(kvxTxt[f]).setAttribute('display', '');}
  for(var f=0;f!=kvxCir.length;f++){document.getElementById(kvxCir[f]).setAttribute('display', '');}
  kvxDraw();
}
function kvxMove(e)
{
  if(kvxAkcija==1)
  {
    kvxObrat=kvxObrat+(e.clientX-kvxMisX);
    kvxObrat=kvxObrat-parseInt(kvxObrat/360)*360;
    if(0>kvxObrat){kvxObrat=kvxObrat+360;}
    kvxMisX=e.clientX;
    kvxMisY=e.clientY;
    kvxDraw();
  }
}
function kvxClick(e)
{
  kvxAkcija=255;
  for(var f=0;f!=kvxPol.length;f++){document.getElementById(kvxPol[f]).setAttribute('display', 'none');}
  for(var f=0;f!=kvxTxt.length;f++){document.getElementById(kvxTxt[f]).setAttribute('display', 'none');}
  for(var f=0;f!=kvxCir.length;f++){document.getElementById(kvxCir[f]).setAttribute('display', 'none');}
  kvxLoop(e);
}
function kvxLoop(e)
{
  if(kvxAkcija==255)
  {
    kvxObrat=kvxObrat+e;
    kvxObrat=kvxObrat-parseInt(kvxObrat/360)*360;
    if(0>kvxObrat){kvxObrat=kvxObrat+360;}
    kvxDraw();
    if(kvxAkcija==255){setTimeout('window.kvxLoop('+e+')', 50);}
  }
}
function kvxDraw(e)
{
  if(kvxAkcija==0){kvxZOrder();}
  px1 = Math.cos(-kvxObrat*pi/180);
  px2 = Math.sin(-kvxObrat*pi/180);
  pz1 = -Math.sin(-kvxObrat*pi/180);
  pz2 = Math.cos(-kvxObrat*pi/180);
  document.getElementById('dir').firstChild.nodeValue=kvxObrat;
  for(var f=1;f!=kvxElements;f++)
  {
    var mua=document.getElementById(f);
    if(mua.getAttribute('display')!='none')
    {
      var data=kvxData[f];
      if(mua.getAttribute('type')=='pn')
      {
        var dataxy='';
        for(var ff=0;ff!=kvxX[data].length;ff++)
        {
          dataxy=dataxy + (centerX + (kvxX[data][ff]-centerX) * px1 + kvxZ[data][ff] * px2) + ','+kvxY[data][ff];
          if(ff!=kvxX[data].length-1) {dataxy=dataxy+' ';}
        }
        mua.setAttribute('points',dataxy);
      mua.setAttribute('@FILL@',kvxCol[data]);
      }
      if(mua.getAttribute('type')=='ci')
      {
        mua.setAttribute('cx',(centerX + (kvxX[data]-centerX) * px1 + kvxZ[data] * px2));
        mua.setAttribute('cy',kvxY[data]);
        mua.setAttribute('fill',kvxCol[data]);
      }
      if(mua.getAttribute('type')=='tx')
      {
        mua.setAttribute('x',(centerX + (kvxX[data]-centerX) * px1 + kvxZ[data] * px2));
        mua.setAttribute('y',kvxY[data]);
        mua.setAttribute('fill',kvxCol[data]);
        mua.firstChild.nodeValue=kvxTV[data];
      }
      if(mua.getAttribute('type')=='ln')
      {
        mua.setAttribute('x1',(centerX + (kvxX[data][0]-centerX) * px1 + kvxZ[data][0] * px2));
        mua.setAttribute('x2',(centerX + (kvxX[data][1]-centerX) * px1 + kvxZ[data][1] * px2));
        mua.setAttribute('y1',kvxY[data][0]);
        mua.setAttribute('y2',kvxY[data][1]);
        mua.setAttribute('stroke',kvxCol[data]);
      }
    }
  }
}
function kvxZOrder(e)
{
  px1 = Math.cos(-kvxObrat*pi/180);
  px2 = Math.sin(-kvxObrat*pi/180);
  pz1 = -Math.sin(-kvxObrat*pi/180);
  pz2 = Math.cos(-kvxObrat*pi/180); 
  var lestvica=new Array(kvxLin.length);
  for(var f=0;f!=kvxLin.length;f++)
  {
    var data=kvxData[kvxLin[f]];
    var sirina=parseInt((kvxX[data][0] * pz1 + kvxZ[data][0] * pz2 + kvxX[data][1] * pz1 + kvxZ[data][1] * pz2)/2);
    lestvica[f]=[sirina,data];
  }
  lestvica.sort(function(a,b){return b[0]-a[0];});
  for(var f=0;f!=lestvica.length;f++){kvxData[kvxLin[f]]=lestvica[f][1];}
  if(kvxPol.length==kvxLin.length)
  {
    for(var f=0;f!=lestvica.length;f++){kvxData[kvxPol[f]]=lestvica[f][1]-1;}
  }
  if(kvxCir.length==kvxLin.length)
  {
    for(var f=0;f!=lestvica.length;f++){kvxData[kvxCir[f]]=lestvica[f][1]+1;}
  }
  if(kvxTxt.length==kvxLin.length)
  {
    for(var f=0;f!=lestvica.length;f++){kvxData[kvxTxt[f]]=lestvica[f][1]+2;}
  }
}
kvxLoad();
)";

} // namespace

// The ids written by WriteSvg3d have to fit the offsets in kvxZOrder, which takes the outline at
// the leg's id - 1, the circle at + 1 and the label at + 2. With two shots on ids 1 to 4 and 5 to
// 8, and the second farther away, element 2 gets the data of leg 6, and elements 1, 3 and 4 get
// those of 5, 7 and 8. A kind whose count differs from that of the legs, such as outlines that
// were not written, is not reordered.
std::string Svg3dScript(double width, double height, double pixel, bool filled) {
    // kvxDraw turns each point about this x, as centerX + (x - centerX) * cos + z * sin of the
    // negated angle. With width 24 the centre is 12, and a point at x = 15, z = 2 lands at 10
    // after 90 degrees and at 9 after 180; its y does not change.
    std::string out = "var centerX=" + text::PlainNumber(std::trunc(width / 2)) + ";\r\n";
    out += "var centerY=" + text::PlainNumber(std::trunc(height / 2)) + ";\r\n";
    out += "var centerZ=0;\r\n";
    out += "var faktor=" + text::PlainNumber(pixel) + ";\r\n";
    // Has to follow the same flag as the outlines in WriteSvg3d. Filled polygons carry their
    // colour in fill and have no stroke, while open polylines carry it in stroke and have fill
    // 'none', so with the other name kvxLoad would find no colour to store. Legs, circles and
    // labels have their attribute names fixed in the script.
    const std::string attribute = filled ? "fill" : "stroke";
    // The marker occurs twice, where kvxLoad reads an outline's colour and where kvxDraw sets it,
    // and this single pass replaces both.
    for (const char* p = kScript; *p; ++p) {
        // The literal breaks its lines with a bare line feed, while the rest of the document uses
        // carriage return and line feed, so each break is widened here.
        if (*p == '\n') {
            out += "\r\n";
        } else if (*p == '@' && std::string_view(p, 6) == "@FILL@") {
            // The view of six characters is formed only at an "@", and in kScript that sign occurs
            // just in the marker. An "@" added among the last five characters would let the view
            // run past the closing zero.
            out += attribute;
            // Five here and one from the loop step past all six characters of the marker.
            p += 5;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace vl::exchange
