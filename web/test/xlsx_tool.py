"""The page's .xlsx files seen by an independent reader (openpyxl).

    xlsx_tool.py make PATH    writes the order workbook the tests convert
    xlsx_tool.py dump PATH    prints what a user sees of a workbook, as JSON:
                              every cell's value and look, column widths,
                              merged cells, panes, filters, validations,
                              conditional formats and defined names
"""

import json
import sys
import zipfile

import openpyxl
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import Alignment, Font, PatternFill
from openpyxl.utils import get_column_letter
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.worksheet.datavalidation import DataValidation
from openpyxl.worksheet.table import Table

ORDERS = [
    ["订单号", "收货人", "电话", "省", "市", "区", "详细地址", "备注", "金额", "合计"],
    ["DD20261201001", "张伟", "13800138000", "北京市", "北京市", "海淀区", "青松路丽景庄园,2号12B08", "放门口", 128.5, "=I2*2"],
    ["DD20261201002", "王芳", "13912345678", "浙江省", "杭州市", "西湖区", "文三路90号\n东部软件园", '请电话 "联系"', 66, "=I3*2"],
    ["DD20261201003", "李娜", "021-55550123", "上海市", "上海市", "黄浦区", "南京东路100号", None, 1200, "=I4*2"],
    ["DD20261201004", "刘洋", "+86 20 5555 0199", "广东省", "广州市", "天河区", "体育西路191号中石化大厦B座3501", "周末送", 0.5, "=I5*2"],
]


def make(path):
    workbook = openpyxl.Workbook()
    orders = workbook.active
    orders.title = "Orders"
    for row in ORDERS:
        orders.append(row)
    orders["B2"].font = Font(bold=True, color="FFC00000")
    orders["H3"].fill = PatternFill("solid", fgColor="FFFFFF00")
    orders["G2"].alignment = Alignment(wrap_text=True)
    for row in range(2, 6):
        orders.cell(row, 9).number_format = "#,##0.00"
    orders.column_dimensions["G"].width = 36
    orders.column_dimensions["H"].width = 14
    orders.column_dimensions["I"].width = 11
    orders.merge_cells("A7:C7")
    orders["A7"] = "共 4 单"
    orders["H7"] = "=SUM(I2:I5)"
    orders.freeze_panes = "B2"
    orders.add_table(Table(displayName="OrderTable", ref="A1:J5"))
    orders["H2"].comment = Comment("客户要求", "客服")
    check = DataValidation(type="decimal", operator="greaterThan", formula1="0")
    check.add("I2:I5")
    orders.add_data_validation(check)
    orders.conditional_formatting.add("I2:I5", CellIsRule(operator="greaterThan", formula=["1000"], font=Font(color="FF0000FF")))

    summary = workbook.create_sheet("Summary")
    summary["A1"] = "金额合计"
    summary["A1"].font = Font(italic=True)
    summary["B1"] = "=SUM(Orders!I2:I5)"
    summary["A2"] = "第一单备注"
    summary["B2"] = "='Orders'!H2"
    summary["C3"] = "Orders!H2 stays text"
    workbook.defined_names.append(DefinedName("Amounts", attr_text="Orders!$I$2:$I$5"))
    workbook.save(path)

    # The table filtered on its 备注 column, which openpyxl does not write.
    with zipfile.ZipFile(path) as package:
        parts = [(info, package.read(info)) for info in package.infolist()]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as package:
        for info, data in parts:
            if info.filename == "xl/tables/table1.xml":
                data = data.replace(
                    b'<autoFilter ref="A1:J5"/>',
                    '<autoFilter ref="A1:J5"><filterColumn colId="7"><filters><filter val="放门口"/></filters></filterColumn></autoFilter>'.encode(),
                )
            package.writestr(info, data)


def color(value):
    return value.rgb if value is not None and isinstance(value.rgb, str) else None


def dump(path):
    workbook = openpyxl.load_workbook(path)
    sheets = []
    for sheet in workbook.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                cells[cell.coordinate] = {
                    "value": cell.value,
                    "bold": bool(cell.font.b),
                    "italic": bool(cell.font.i),
                    "color": color(cell.font.color),
                    "fill": color(cell.fill.fgColor) if cell.fill.fill_type else None,
                    "format": cell.number_format,
                    "wrap": bool(cell.alignment.wrap_text),
                    "comment": cell.comment.text if cell.comment else None,
                }
        widths = {}
        for dimension in sheet.column_dimensions.values():
            if dimension.customWidth:
                for index in range(dimension.min, dimension.max + 1):
                    widths[get_column_letter(index)] = dimension.width
        sheets.append({
            "title": sheet.title,
            "cells": cells,
            "widths": widths,
            "merged": sorted(str(r) for r in sheet.merged_cells.ranges),
            "freeze": sheet.freeze_panes,
            "filter": sheet.auto_filter.ref,
            "tables": {
                table.name: {
                    "ref": table.ref,
                    "columns": [column.name for column in table.tableColumns],
                    "filtered": [column.colId for column in table.autoFilter.filterColumn] if table.autoFilter else [],
                }
                for table in sheet.tables.values()
            },
            "validations": sorted(str(v.sqref) + " " + str(v.formula1) for v in sheet.data_validations.dataValidation),
            "conditional": sorted(str(r.sqref) for r in sheet.conditional_formatting),
        })
    names = {d.name: d.attr_text for d in workbook.defined_names.definedName}
    json.dump({"sheets": sheets, "names": names}, sys.stdout, ensure_ascii=False, sort_keys=True)


if __name__ == "__main__":
    {"make": make, "dump": dump}[sys.argv[1]](sys.argv[2])
