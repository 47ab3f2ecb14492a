// Checks of the shipped keyword table data/key.txt, read with the shipped
// pinyin table: that the engine accepts every line, and that addresses whose
// words trip a naive table come out right.

#include <gtest/gtest.h>

#include <string>

#include "addr2en/converter.h"
#include "keyword_table.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using test::Gbk;

TEST(ShippedKeyTable, EveryLineParsesAndCanMatch) {
  const KeywordTable table = KeywordTable::Load(ADDR2EN_KEY_TABLE);
  ASSERT_NO_THROW(table.CheckWellFormed());
  ASSERT_FALSE(table.Lines().empty());
  for (std::size_t i = 0; i < table.Lines().size(); ++i) {
    const KeywordLine& line = table.Lines()[i];
    // An empty keyword never matches, and kinds 3-9 make no piece: either
    // would be a line that silently does nothing or loses text.
    EXPECT_FALSE(line.keyword.empty()) << "line " << i + 1;
    EXPECT_FALSE(line.term.empty()) << "line " << i + 1;
    EXPECT_LE(line.kind, 2) << "line " << i + 1;
  }
}

struct Case {
  const char* address;
  const char* english;
};

// Whole-name lines that are kind 1 begin their piece with a blank when
// nothing stands in front of the name; the expected texts keep it.
constexpr Case kCases[] = {
    // A district line must not swallow the front of a longer district name.
    {"河南省洛阳市老城区中州东路",
     "Zhongzhou East Road,Laocheng District,Luoyang City,Henan Province"},
    // A province name inside a street name is no province, and the street
    // holding a longer name keeps its direction.
    {"山东省青岛市市南区山东路", " Shandong Road, Shinan District,Qingdao City,Shandong Province"},
    {"江苏省南京市中山东路１８号", "No. 18, Zhongshan East Road,Nanjing City,Jiangsu Province"},
    // Numbered street, zone and a city name with an apostrophe.
    {"陕西省西安市高新区科技二路６５号",
     "No. 65,Keji 2nd Road, High-tech Zone, Xi'an City,Shaanxi Province"},
    // Building, unit and room inside a compound whose name ends in 里.
    {"北京市朝阳区安贞西里5号楼2单元301室",
     "Room 301,Unit 2,Building 5,Anzhen Xili,Chaoyang District,Beijing"},
    {"中华人民共和国上海市徐汇区漕溪北路", "Caoxi North Road,Xuhui District,Shanghai,China"},
    // A character read otherwise in this name, and a designator inside one.
    {"福建省厦门市湖里区", "Huli District, Xiamen City,Fujian Province"},
    {"江苏省镇江市京口区", "Jingkou District, Zhenjiang City,Jiangsu Province"},
    {"湖南省湘西土家族苗族自治州吉首市",
     "Jishou City,Xiangxi Tujia and Miao Autonomous Prefecture,Hunan Province"},
    // A region written without its designator, and a street named after one.
    {"西藏拉萨市", " Lhasa City,Tibet"},
    {"上海市黄浦区西藏中路", " Xizang Middle Road,Huangpu District,Shanghai"},
    // 村 and 街 inside the names of larger units; a common word ending in
    // such a character is spelled whole, and its bare line gives way to the
    // longer line of a village committee.
    {"北京市海淀区中关村大街", " Zhongguancun Street,Haidian District,Beijing"},
    {"上海市长宁区花园路18号", "No. 18, Huayuan Road,Changning District,Shanghai"},
    {"上海市奉贤区新村村委会", "Xin Village Committee,Fengxian District,Shanghai"},
    {"北京市房山区阎村镇", "Yan cun Town,Fangshan District,Beijing"},
    // 市 inside the name of a subdistrict, at its end or at its start.
    {"北京市东城区东花市街道", "Donghua shi Subdistrict,Dongcheng District,Beijing"},
    {"广东省广州市番禺区市桥街道",
     " Shiqiao Subdistrict, Panyu District,Guangzhou City,Guangdong Province"},
    // A subdistrict named after a direction is no street.
    {"浙江省金华市婺城区城东街道",
     " Chengdong Subdistrict,Wucheng District,Jinhua City,Zhejiang Province"},
    // A direction in front of 大道 ends the name.
    {"广东省深圳市福田区深南大道",
     "Shennan Avenue,Futian District,Shenzhen City,Guangdong Province"},
    // A house number glued to a name without designator is cut off, also
    // from a compound whose name ends in a common word.
    {"广东省深圳市南山区丽景花园3栋502室",
     "Room 502,Building 3,Lijing Huayuan,Nanshan District,Shenzhen City,Guangdong Province"},
    // A direction and 区 after a compound are a part of it, not a district.
    {"北京市朝阳区望京花园东区3号楼",
     "Building 3,Wangjing Huayuan East Area,Chaoyang District,Beijing"},
    {"南京市鼓楼区四牌楼2号", "No. 2,Sipai lou, Gulou District,Nanjing City"},
    {"香港九龙弥敦道", " Nathan Road,Kowloon,Hong Kong"},
    // A lane is numbered or named.
    {"上海市徐汇区漕宝路1111弄5号", "No. 5, Lane 1111,Caobao Road,Xuhui District,Shanghai"},
    {"苏州市姑苏区钮家弄", "Niujia Lane,Gusu District,Suzhou City"},
    // A comma typed after a keyword goes with it, whichever comma it is;
    // after text that no keyword ends it makes that text a part of its own.
    {"中国北京市海淀区青松路丽景庄园,2号12B08",
     "12B08,No. 2,Lijing Zhuangyuan,Qingsong Road,Haidian District,Beijing,China"},
    {"上海市浦东新区,张江路", "Zhangjiang Road,Pudong New Area,Shanghai"},
    {"上海市徐汇区漕溪北路88号，1101室",
     "Room 1101,No. 88,Caoxi North Road,Xuhui District,Shanghai"},
    {"北京市海淀区北京大学,学院路", "Xueyuan Road, Beijingdaxue,Haidian District,Beijing"},
    {"北京市海淀区北京大学，学院路", "Xueyuan Road, Beijingdaxue,Haidian District,Beijing"},
};

TEST(ShippedKeyTable, ConvertsTellingAddresses) {
  for (const Case& c : kCases) {
    EXPECT_EQ(AddressToEnglish(ADDR2EN_PY_TABLE, ADDR2EN_KEY_TABLE, Gbk(c.address)), Gbk(c.english))
        << c.address;
  }
}

}  // namespace
}  // namespace addr2en
