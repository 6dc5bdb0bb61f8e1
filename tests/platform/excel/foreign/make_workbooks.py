#!/usr/bin/env python3
"""Writes the .xlsx files in this folder as other programs write them.

Run from this folder; the files are committed, so the tests never need it.
  suite.xlsx     - as a desktop spreadsheet suite saves: shared strings with
                   rich-text runs and phonetic guides, styles with built-in and
                   custom date formats, a text-formatted column whose numbers
                   are stored as texts, a dimension, a theme, a defined name.
  script.xlsx    - as a scripting library writes: no shared-strings part,
                   inline strings, numbers without a type attribute in a text
                   column (phone numbers, a 16-digit card number), no "r" on
                   rows or cells, no dimension, a date-time style.
  mac1904.xlsx   - dates counted from 1904, written with prefixed element names.
"""
import zipfile

NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
PR = 'http://schemas.openxmlformats.org/package/2006/relationships'
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'


def content_types(shared, styles=True):
    parts = ['<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>',
             '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>']
    if shared:
        parts.append('<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>')
    if styles:
        parts.append('<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>')
    return (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>' + ''.join(parts) + '</Types>')


ROOT_RELS = (DECL + f'<Relationships xmlns="{PR}">'
             f'<Relationship Id="rId3" Type="{R}/extended-properties" Target="docProps/app.xml"/>'
             f'<Relationship Id="rId1" Type="{R}/officeDocument" Target="xl/workbook.xml"/></Relationships>')


def workbook_rels(shared, absolute=False):
    base = '/xl/' if absolute else ''
    rels = [f'<Relationship Id="rId1" Type="{R}/worksheet" Target="{base}worksheets/sheet1.xml"/>',
            f'<Relationship Id="rId3" Type="{R}/styles" Target="{base}styles.xml"/>']
    if shared:
        rels.append(f'<Relationship Id="rId4" Type="{R}/sharedStrings" Target="{base}sharedStrings.xml"/>')
    return DECL + f'<Relationships xmlns="{PR}">' + ''.join(rels) + '</Relationships>'


def write(name, entries):
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for part, text in entries:
            info = zipfile.ZipInfo(part, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, text.encode('utf-8'))


def suite():
    strings = [
        '<si><t>编码</t></si>',
        '<si><r><rPr><b/><sz val="11"/><color theme="1"/><rFont val="宋体"/><family val="3"/><charset val="134"/></rPr>'
        '<t>客户</t></r><r><rPr><sz val="11"/><rFont val="宋体"/></rPr><t>名称</t></r>'
        '<rPh sb="0" eb="2"><t>きゃく</t></rPh><phoneticPr fontId="1" type="noConversion"/></si>',
        '<si><t>电话</t></si>', '<si><t>签约日期</t></si>', '<si><t>余额</t></si>',
        '<si><t>C001</t></si>', '<si><t xml:space="preserve"> 北京商贸 </t></si>',
        '<si><t>010-62345678</t></si>', '<si><t>0001</t></si>',
        '<si><r><t>上海</t></r><r><rPr><i/></rPr><t>贸易</t></r></si>', '<si><t>13800138000</t></si>',
        '<si><t>备注</t></si>', '<si><t>第一行_x000D_\n第二行</t></si>', '<si><t>批号_x005F_x0041_</t></si>',
    ]
    sst = (DECL + f'<sst xmlns="{NS}" count="{len(strings)}" uniqueCount="{len(strings)}">' + ''.join(strings) + '</sst>')
    styles = (DECL + f'<styleSheet xmlns="{NS}" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">'
              '<numFmts count="2"><numFmt numFmtId="176" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;;@"/>'
              '<numFmt numFmtId="177" formatCode="#,##0.00_ ;[Red]\\-#,##0.00\\ "/></numFmts>'
              '<fonts count="1"><font><sz val="11"/><name val="宋体"/><charset val="134"/></font></fonts>'
              '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"><alignment vertical="center"/></xf></cellStyleXfs>'
              '<cellXfs count="5"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"><alignment vertical="center"/></xf>'
              '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
              '<xf numFmtId="176" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
              '<xf numFmtId="14" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
              '<xf numFmtId="177" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
              '<cellStyles count="1"><cellStyle name="常规" xfId="0" builtinId="0"/></cellStyles>'
              '<dxfs count="1"><dxf><numFmt numFmtId="14" formatCode="yyyy/m/d"/></dxf></dxfs>'
              '<tableStyles count="0" defaultTableStyle="TableStyleMedium2" defaultPivotStyle="PivotStyleLight16"/></styleSheet>')
    # 45356 = 2024-03-05; 45357.5 = 2024-03-06 12:00 shown as a date only
    sheet = (DECL + f'<worksheet xmlns="{NS}" xmlns:r="{R}" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
             'xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" mc:Ignorable="x14ac">'
             '<sheetPr><pageSetUpPr fitToPage="1"/></sheetPr><dimension ref="A1:F4"/>'
             '<sheetViews><sheetView tabSelected="1" workbookViewId="0"><selection activeCell="A1" sqref="A1"/></sheetView></sheetViews>'
             '<sheetFormatPr defaultRowHeight="13.5" x14ac:dyDescent="0.15"/>'
             '<cols><col min="1" max="1" width="9" style="1" customWidth="1"/><col min="3" max="3" width="14" style="1" customWidth="1"/></cols>'
             '<sheetData>'
             '<row r="1" spans="1:5" x14ac:dyDescent="0.15"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>'
             '<c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c><c r="E1" t="s"><v>4</v></c><c r="F1" t="s"><v>11</v></c></row>'
             '<row r="2" spans="1:5" x14ac:dyDescent="0.15"><c r="A2" s="1" t="s"><v>5</v></c><c r="B2" t="s"><v>6</v></c>'
             '<c r="C2" s="1" t="s"><v>7</v></c><c r="D2" s="2"><v>45356</v></c><c r="E2" s="4"><v>1234.5</v></c><c r="F2" t="s"><v>12</v></c></row>'
             '<row r="3" spans="1:5" x14ac:dyDescent="0.15"><c r="A3" s="1" t="s"><v>8</v></c><c r="B3" t="s"><v>9</v></c>'
             '<c r="C3" s="1" t="s"><v>10</v></c><c r="D3" s="3"><v>45357</v></c><c r="E3" s="4"><v>-0.1</v></c><c r="F3" t="s"><v>13</v></c></row>'
             '<row r="4" spans="1:5" x14ac:dyDescent="0.15"><c r="A4" s="1"/><c r="B4" s="1"/></row>'
             '</sheetData><phoneticPr fontId="1" type="noConversion"/>'
             '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>'
             '<pageSetup paperSize="9" orientation="portrait" r:id="rId1"/></worksheet>')
    wb = (DECL + f'<workbook xmlns="{NS}" xmlns:r="{R}"><fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="22228"/>'
          '<workbookPr filterPrivacy="1" defaultThemeVersion="124226"/><bookViews><workbookView xWindow="240" yWindow="105" windowWidth="14805" windowHeight="8010"/></bookViews>'
          '<sheets><sheet name="客户资料" sheetId="1" r:id="rId1"/></sheets>'
          '<definedNames><definedName name="_xlnm._FilterDatabase" localSheetId="0" hidden="1">客户资料!$A$1:$E$3</definedName></definedNames>'
          '<calcPr calcId="152511"/></workbook>')
    write('suite.xlsx', [('[Content_Types].xml', content_types(True)), ('_rels/.rels', ROOT_RELS),
                         ('docProps/app.xml', DECL + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"><Application>Spreadsheet</Application></Properties>'),
                         ('xl/workbook.xml', wb), ('xl/_rels/workbook.xml.rels', workbook_rels(True)),
                         ('xl/worksheets/sheet1.xml', sheet), ('xl/styles.xml', styles), ('xl/sharedStrings.xml', sst)])


def script():
    def inline(text):
        return f'<c t="inlineStr"><is><t>{text}</t></is></c>'
    rows = [
        [inline('编码'), inline('客户名称'), inline('电话'), inline('银行卡号'), inline('最近往来'), inline('余额_x0028_元_x0029_')],
        [inline('C001'), inline('北京商贸'), '<c s="1"><v>13800138000</v></c>', '<c s="1"><v>6222020200112233</v></c>',
         '<c s="2"><v>45356.5</v></c>', '<c><v>0.30000000000000004</v></c>'],
        ['<c s="1"><v>2</v></c>', inline('上海贸易'), '<c s="1"><v>1.5</v></c>', '<c s="1" t="n"><v>1E+3</v></c>',
         '<c s="2"><v>45357</v></c>', '<c t="n"><v>-12</v></c>'],
    ]
    sheet = (DECL + f'<worksheet xmlns="{NS}" xmlns:r="{R}"><sheetViews><sheetView workbookViewId="0"/></sheetViews>'
             '<sheetFormatPr baseColWidth="8" defaultRowHeight="15"/><sheetData>' +
             ''.join('<row>' + ''.join(r) + '</row>' for r in rows) +
             '</sheetData><pageMargins left="0.75" right="0.75" top="1" bottom="1" header="0.5" footer="0.5"/></worksheet>')
    styles = (DECL + f'<styleSheet xmlns="{NS}"><numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd h:mm:ss"/></numFmts>'
              '<fonts count="1"><font><name val="Calibri"/><family val="2"/><sz val="11"/></font></fonts>'
              '<fills count="2"><fill><patternFill/></fill><fill><patternFill patternType="gray125"/></fill></fills>'
              '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
              '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
              '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
              '<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>'
              '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>'
              '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles></styleSheet>')
    wb = (DECL + f'<workbook xmlns="{NS}" xmlns:r="{R}"><workbookPr/><bookViews><workbookView/></bookViews>'
          '<sheets><sheet name="Sheet" sheetId="1" state="visible" r:id="rId1"/></sheets><calcPr calcId="124519" fullCalcOnLoad="1"/></workbook>')
    write('script.xlsx', [('[Content_Types].xml', content_types(False)), ('_rels/.rels', ROOT_RELS),
                          ('xl/workbook.xml', wb), ('xl/_rels/workbook.xml.rels', workbook_rels(False, absolute=True)),
                          ('xl/worksheets/sheet1.xml', sheet), ('xl/styles.xml', styles)])


def mac1904():
    strings = ['<x:si><x:t>编码</x:t></x:si>', '<x:si><x:t>签约日期</x:t></x:si>', '<x:si><x:t>C001</x:t></x:si>']
    sst = (DECL + f'<x:sst xmlns:x="{NS}" count="3" uniqueCount="3">' + ''.join(strings) + '</x:sst>')
    styles = (DECL + f'<x:styleSheet xmlns:x="{NS}"><x:cellXfs count="2"><x:xf numFmtId="0"/><x:xf numFmtId="14" applyNumberFormat="1"/></x:cellXfs></x:styleSheet>')
    # 43894 days after 1 January 1904 is 2024-03-05
    sheet = (DECL + f'<x:worksheet xmlns:x="{NS}"><x:sheetData>'
             '<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c></x:row>'
             '<x:row r="2"><x:c r="A2" t="s"><x:v>2</x:v></x:c><x:c r="B2" s="1"><x:v>43894</x:v></x:c></x:row>'
             '</x:sheetData></x:worksheet>')
    wb = (DECL + f'<x:workbook xmlns:x="{NS}" xmlns:r="{R}"><x:workbookPr date1904="1"/>'
          '<x:sheets><x:sheet name="合同" sheetId="1" r:id="rId1"/></x:sheets></x:workbook>')
    write('mac1904.xlsx', [('[Content_Types].xml', content_types(True)), ('_rels/.rels', ROOT_RELS),
                           ('xl/workbook.xml', wb), ('xl/_rels/workbook.xml.rels', workbook_rels(True)),
                           ('xl/worksheets/sheet1.xml', sheet), ('xl/styles.xml', styles), ('xl/sharedStrings.xml', sst)])


if __name__ == '__main__':
    suite()
    script()
    mac1904()
