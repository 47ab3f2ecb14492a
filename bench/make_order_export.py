#!/usr/bin/env python3
"""Makes a shop's order export of the first COUNT addresses of ADDRESSES (one
a line, UTF-8) for bench/run: OUT.csv as the common shop systems write it
(byte-order mark, CR LF, fields quoted where they must be, a remark now and
then with a comma, a quote or a line break in it, trailing empty fields),
and OUT.txt, the same addresses one a line, to compare with. Names, phone
numbers and order numbers are made up."""
import sys


def field(text):
    if any(c in text for c in ',"\r\n'):
        return '"' + text.replace('"', '""') + '"'
    return text


def main():
    addresses_path, count, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(addresses_path, encoding="utf-8", newline="\n") as f:
        addresses = [next(f).rstrip("\n").rstrip("\r") for _ in range(count)]
    remarks = ["", "放门口,谢谢", "工作日送货", '请备注"易碎"', "第一行\r\n第二行"]
    surnames = "王李张刘陈杨赵黄周吴"
    with open(out + ".csv", "w", encoding="utf-8", newline="") as csv:
        csv.write("\ufeff订单编号,收货人,联系电话,收货地址,商品数量,实付金额,备注,,\r\n")
        for i, address in enumerate(addresses):
            row = [f"E2026{1000000 + i}", surnames[i % 10] + "先生女士"[i % 2 * 2:i % 2 * 2 + 2],
                   f"138{i * 7919 % 100000000:08d}", address, str(1 + i % 5),
                   f"{(i * 37) % 1000}.{i % 100:02d}", remarks[i % len(remarks)], "", ""]
            csv.write(",".join(field(value) for value in row) + "\r\n")
    with open(out + ".txt", "w", encoding="utf-8", newline="") as lines:
        lines.write("".join(address + "\n" for address in addresses))


if __name__ == "__main__":
    main()
