// Checks of the shipped keyword table data/tables/key.txt, read with the shipped
// pinyin table: that the engine accepts every line, and that addresses whose
// words trip a naive table come out right.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "addr2en/converter.h"
#include "keyword_table.h"
#include "support/test_support.h"

namespace addr2en {
namespace {

using namespace detail;  // the engine's internals under test

using test::Gbk;

TEST(ShippedKeyTable, EveryLineParsesAndCanMatch) {
  const KeywordTable table = KeywordTable::Load(ADDR2EN_KEY_TABLE);
  ASSERT_NO_THROW(table.CheckWellFormed());
  ASSERT_FALSE(table.Lines().empty());
  for (std::size_t i = 0; i < table.Lines().size(); ++i) {
    const KeywordLine& line = table.Lines()[i];
    // An empty keyword never matches, and kind 0 drops what is typed in
    // front of its keyword: each would be a line that silently does nothing
    // or loses text.
    EXPECT_FALSE(line.keyword.empty()) << "line " << i + 1;
    EXPECT_FALSE(line.term.empty()) << "line " << i + 1;
    EXPECT_GE(line.kind, 1) << "line " << i + 1;
    EXPECT_LE(line.kind, 9) << "line " << i + 1;
    // A term is English, each word capitalised: a syllable in lower case
    // would reach the address as a broken word ("Hong cun Town").
    EXPECT_FALSE(line.term.front() >= 'a' && line.term.front() <= 'z') << "line " << i + 1;
  }
}

struct Case {
  const char* address;
  const char* english;
};

template <std::size_t N>
void ExpectConverts(const Case (&cases)[N]) {
  for (const Case& c : cases) {
    EXPECT_EQ(AddressToEnglish(ADDR2EN_PY_TABLE, ADDR2EN_KEY_TABLE, Gbk(c.address)), Gbk(c.english))
        << c.address;
  }
}

// Designator lines that follow a name (kind 1) begin their piece with a
// blank when nothing stands in front of them; the expected texts keep it.
constexpr Case kTellingCases[] = {
    // A district line must not swallow the front of a longer district name.
    {"河南省洛阳市老城区中州东路",
     "Zhongzhou East Road,Laocheng District,Luoyang City,Henan Province"},
    // A province name inside a street name is no province, and the street
    // holding a longer name keeps its direction.
    {"山东省青岛市市南区山东路", "Shandong Road,Shinan District,Qingdao City,Shandong Province"},
    {"江苏省南京市中山东路１８号", "No. 18,Zhongshan East Road,Nanjing City,Jiangsu Province"},
    // Numbered street, zone and a city name with an apostrophe.
    {"陕西省西安市高新区科技二路６５号",
     "No. 65,Keji 2nd Road,High-tech Zone,Xi'an City,Shaanxi Province"},
    // Building, unit and room inside a compound whose name ends in 里.
    {"北京市朝阳区安贞西里5号楼2单元301室",
     "Room 301,Unit 2,Building 5,Anzhen Xili,Chaoyang District,Beijing"},
    {"中华人民共和国上海市徐汇区漕溪北路", "Caoxi North Road,Xuhui District,Shanghai,China"},
    // A character read otherwise in this name, and a designator inside one.
    {"福建省厦门市湖里区", "Huli District,Xiamen City,Fujian Province"},
    {"江苏省镇江市京口区", "Jingkou District,Zhenjiang City,Jiangsu Province"},
    {"湖南省湘西土家族苗族自治州吉首市",
     "Jishou City,Xiangxi Tujia and Miao Autonomous Prefecture,Hunan Province"},
    // A region written without its designator, and a street named after one.
    {"西藏拉萨市", "Lhasa City,Tibet"},
    {"上海市黄浦区西藏中路", "Xizang Middle Road,Huangpu District,Shanghai"},
    // 村 and 街 inside the names of larger units; a common word ending in
    // such a character is spelled whole, and its bare line gives way to the
    // longer line of a village committee.
    {"北京市海淀区中关村大街", "Zhongguancun Street,Haidian District,Beijing"},
    {"北京市海淀区中关村南大街33号", "No. 33,Zhongguancun South Street,Haidian District,Beijing"},
    {"上海市长宁区花园路18号", "No. 18,Huayuan Road,Changning District,Shanghai"},
    {"上海市奉贤区新村村委会", "Xin Village Committee,Fengxian District,Shanghai"},
    {"甘肃省兰州市城关区西北新村1号",
     "No. 1,Xibei Xincun,Chengguan District,Lanzhou City,Gansu Province"},
    {"北京市房山区阎村镇", "Yancun Town,Fangshan District,Beijing"},
    // 市 inside the name of a subdistrict, at its end or at its start.
    {"北京市东城区东花市街道", "Donghuashi Subdistrict,Dongcheng District,Beijing"},
    {"广东省广州市番禺区市桥街道",
     "Shiqiao Subdistrict,Panyu District,Guangzhou City,Guangdong Province"},
    // A subdistrict named after a direction is no street.
    {"浙江省金华市婺城区城东街道",
     "Chengdong Subdistrict,Wucheng District,Jinhua City,Zhejiang Province"},
    // A direction in front of 大道 ends the name.
    {"广东省深圳市福田区深南大道",
     "Shennan Avenue,Futian District,Shenzhen City,Guangdong Province"},
    // A house number glued to a name without designator is cut off, also
    // from a compound whose name ends in a common word.
    {"广东省深圳市南山区丽景花园3栋502室",
     "Room 502,Building 3,Lijing Huayuan,Nanshan District,Shenzhen City,Guangdong Province"},
    {"北京市海淀区牡丹园北里1号楼305", "305,Building 1,Mudanyuan Beili,Haidian District,Beijing"},
    // A direction and 区 after a compound are a part of it, not a district.
    {"北京市朝阳区望京花园东区3号楼",
     "Building 3,Wangjing Huayuan Dongqu,Chaoyang District,Beijing"},
    {"南京市鼓楼区四牌楼2号", "No. 2,Sipailou,Gulou District,Nanjing City"},
    // A direction after 大道 ends the name, unless a section follows.
    {"广州市海珠区江南大道中", "Jiangnan Middle Avenue,Haizhu District,Guangzhou City"},
    {"广州市天河区广州大道中289号",
     "No. 289,Guangzhou Middle Avenue,Tianhe District,Guangzhou City"},
    {"成都市双流区剑南大道中段1号",
     "No. 1,Middle Section,Jiannan Avenue,Shuangliu District,Chengdu City"},
    // A ring road is numbered, with a direction in front or behind, or named.
    {"北京市海淀区西二环路1号", "No. 1,West 2nd Ring Road,Haidian District,Beijing"},
    {"成都市武侯区一环路南三段", "South Section 3,1st Ring Road,Wuhou District,Chengdu City"},
    {"北京市朝阳区北四环中路27号", "No. 27,Beisihuan Middle Road,Chaoyang District,Beijing"},
    // A lane is numbered or named.
    {"上海市徐汇区漕宝路1111弄5号", "No. 5,Lane 1111,Caobao Road,Xuhui District,Shanghai"},
    {"苏州市姑苏区钮家弄", "Niujia Lane,Gusu District,Suzhou City"},
    // A comma typed after a keyword goes with it, whichever comma it is.
    {"中国北京市海淀区青松路丽景庄园,2号12B08",
     "12B08,No. 2,Lijing Zhuangyuan,Qingsong Road,Haidian District,Beijing,China"},
    {"上海市浦东新区,张江路", "Zhangjiang Road,Pudong New Area,Shanghai"},
    {"上海市徐汇区漕溪北路88号，1101室",
     "Room 1101,No. 88,Caoxi North Road,Xuhui District,Shanghai"},
};

TEST(ShippedKeyTable, ConvertsTellingAddresses) { ExpectConverts(kTellingCases); }

// What is typed in front of a whole name, a label or a comma is a part of
// its own, never lost and never glued to the name.
constexpr Case kNothingTypedIsLost[] = {
    {"张三 13800001111 上海市黄浦区南京东路100号",
     "No. 100,Nanjing East Road,Huangpu District,Shanghai,Zhangsan 13800001111"},
    {"李四，江苏省南京市鼓楼区", "Gulou District,Nanjing City,Jiangsu Province,Lisi"},
    {"收货地址：广东省深圳市南山区", "Nanshan District,Shenzhen City,Guangdong Province"},
    {"收件人：王五 电话：13912345678 地址：江苏省南京市鼓楼区",
     "Gulou District,Nanjing City,Jiangsu Province,13912345678,Wangwu"},
    {"北京市朝阳区惠新东街10号 邮编：100029",
     "No. 10,Huixin East Street,Chaoyang District,Beijing,100029"},
    // After text that no keyword ends a comma makes that text a part; two
    // commas leave no empty part.
    {"北京市海淀区花港,学院路", "Xueyuan Road,Huagang,Haidian District,Beijing"},
    {"北京市海淀区花港，，学院路", "Xueyuan Road,Huagang,Haidian District,Beijing"},
    // A remark in brackets is a part of its own.
    {"上海市浦东新区张江路100号1号楼101室（前台）",
     "Qiantai,Room 101,Building 1,No. 100,Zhangjiang Road,Pudong New Area,Shanghai"},
    // An English name with a comma of its own stays one part.
    {"贵州省毕节市威宁彝族回族苗族自治县",
     "Weining Yi Hui and Miao Autonomous County,Bijie City,Guizhou Province"},
    {"北京市西城区复兴门内大街1号中国银行总行",
     "Bank of China Head Office,No. 1,Fuxingmennei Street,Xicheng District,Beijing"},
};

TEST(ShippedKeyTable, KeepsWhatIsTypedInFrontOfNamesAndLabels) {
  ExpectConverts(kNothingTypedIsLost);
}

// A designator takes the number or letters in front of it (ASCII or
// full-width), and the name of the mall or compound glued to that number
// stays a part of its own; a character that also ends names keeps them.
constexpr Case kNumbersAndTheirDesignators[] = {
    {"北京市朝阳区酒仙桥路18号颐堤港3层",
     "Floor 3,Yidigang,No. 18,Jiuxianqiao Road,Chaoyang District,Beijing"},
    {"北京市朝阳区侨福芳草地D座1002室",
     "Room 1002,Block D,Qiaofufangcaodi,Chaoyang District,Beijing"},
    {"上海市静安区南京西路1025弄静安别墅86号201室",
     "Room 201,No. 86,Jing'anbieshu,Lane 1025,Nanjing West Road,Jing'an District,Shanghai"},
    {"深圳市龙岗区坂田街道万科四季花城21栋2单元502",
     "502,Unit 2,Building 21,Wankesijihuacheng,Bantian Subdistrict,Longgang District,Shenzhen "
     "City"},
    {"深圳市南山区科技园R2-B栋", "Building R2-B,Science Park,Nanshan District,Shenzhen City"},
    {"深圳市南山区丽景花园5#302", "302,Building 5,Lijing Huayuan,Nanshan District,Shenzhen City"},
    {"上海市徐汇区漕溪北路１２号Ａ座３０５室",
     "Room 305,Block A,No. 12,Caoxi North Road,Xuhui District,Shanghai"},
    {"北京市朝阳区某某小区三号楼二单元十二层",
     "Floor 12,Unit 2,Building 3,Moumou Community,Chaoyang District,Beijing"},
    {"北京市西城区西黄城根北街甲2号",
     "No. Jia 2,Xihuangchenggen North Street,Xicheng District,Beijing"},
    {"杭州市钱塘区2号大街1158号", "No. 1158,No. 2 Street,Qiantang District,Hangzhou City"},
    {"深圳市南山区海上世界A区5栋",
     "Building 5,Zone A,Haishangshijie,Nanshan District,Shenzhen City"},
    // Floors written with 楼, entrances, villagers' groups and phases by
    // number; the same characters ending a name stay in it.
    {"重庆市渝中区嘉陵江滨江路88号洪崖洞4楼",
     "Floor 4,Hongyadong,No. 88,Jialingjiangbinjiang Road,Yuzhong District,Chongqing"},
    {"上海市浦东新区张杨路５０１号第一八佰伴１２楼",
     "Floor 12,Diyibabaiban,No. 501,Zhangyang Road,Pudong New Area,Shanghai"},
    {"北京市朝阳区团结湖北里12号楼3门401",
     "401,Entrance 3,Building 12,Tuanjiehu Beili,Chaoyang District,Beijing"},
    {"西安市莲湖区北院门", "Beiyuanmen,Lianhu District,Xi'an City"},
    {"成都市蒲江县甘溪镇明月村3组",
     "Group 3,Mingyue Village,Ganxi Town,Pujiang County,Chengdu City"},
    {"成都市蒲江县甘溪镇明月村十一组",
     "Group 11,Mingyue Village,Ganxi Town,Pujiang County,Chengdu City"},
    // A villagers' group typed in full, with 第 or without, is a group too.
    {"河南省周口市郸城县城郊乡后屯村第三村民小组",
     "Group 3,Houtun Village,Chengjiao Township,Dancheng County,Zhoukou City,Henan Province"},
    {"河南省周口市郸城县城郊乡后屯村第二十三组8号",
     "No. 8,Group 23,Houtun Village,Chengjiao Township,Dancheng County,Zhoukou City,Henan "
     "Province"},
    {"河南省周口市郸城县城郊乡后屯村王庄村民小组",
     "Wangzhuang Villagers' Group,Houtun Village,Chengjiao Township,Dancheng County,Zhoukou "
     "City,Henan Province"},
    {"重庆市渝北区两路组团", "Zutuan,Liang Road,Yubei District,Chongqing"},
    {"上海市闵行区莘庄镇某某花园二期3号楼",
     "Building 3,Phase 2,Moumou Huayuan,Xinzhuang Town,Minhang District,Shanghai"},
    // Floors below ground, and 层 in a word of a name (高层, 夹层).
    {"北京市朝阳区某商场负一层", "Floor B1,Mou Shopping Mall,Chaoyang District,Beijing"},
    {"北京市朝阳区某商场地下2层A05", "A05,Floor B2,Mou Shopping Mall,Chaoyang District,Beijing"},
    {"北京市朝阳区某大厦夹层", "Jiaceng,Mou Building,Chaoyang District,Beijing"},
    {"重庆市渝北区金开大道1号金开商业中心高层住宅3栋",
     "Building 3,Gaocengzhuzhai,Jinkaishangye Center,No. 1,Jinkai Avenue,Yubei District,Chongqing"},
};

TEST(ShippedKeyTable, TakesTheNumberInFrontOfADesignator) {
  ExpectConverts(kNumbersAndTheirDesignators);
}

// Generated lines (data/generated/, from the division list). Towns and subdistricts
// that a keyword inside their name would cut apart are whole names, and a
// county whose name holds a character of several readings is read as the
// name is read.
constexpr Case kGeneratedWholeNames[] = {
    {"吉林省延边朝鲜族自治州安图县二道白河镇",
     "Erdaobaihe Town,Antu County,Yanbian Korean Autonomous Prefecture,Jilin Province"},
    {"重庆市渝中区两路口街道", "Lianglukou Subdistrict,Yuzhong District,Chongqing"},
    {"浙江省温州市乐清市柳市镇", "Liushi Town,Yueqing City,Wenzhou City,Zhejiang Province"},
    {"福建省泉州市德化县上涌镇", "Shangyong Town,Dehua County,Quanzhou City,Fujian Province"},
};

TEST(ShippedKeyTable, KeepsTownsWhole) { ExpectConverts(kGeneratedWholeNames); }

// A province, prefecture or municipality typed without its designator is a
// part of its own, and so is what stands before it; the names that begin
// with such a bare name keep it (the full name, a county, a village, a
// street, a building or a university named after the city).
constexpr Case kBareNames[] = {
    {"长沙天心区", "Tianxin District,Changsha"},
    {"山东济南历下区芙蓉街", "Furong Street,Lixia District,Jinan,Shandong"},
    {"上海 宝山区", "Baoshan District,Shanghai"},
    {"湖南长沙县", "Changsha County,Hunan"},
    {"湖南省长沙市天心区", "Tianxin District,Changsha City,Hunan Province"},
    {"长沙县黄兴镇长沙村", "Changsha Village,Huangxing Town,Changsha County"},
    {"山东省青岛市市南区济南路", "Jinan Road,Shinan District,Qingdao City,Shandong Province"},
    {"杭州市武林广场1号杭州大厦5楼", "Floor 5,Hangzhou Building,No. 1,Wulin Plaza,Hangzhou City"},
    {"北京 海淀区 学院路30号 北京科技大学 8号楼",
     "Building 8,University of Science and Technology Beijing,No. 30,Xueyuan Road,Haidian "
     "District,Beijing"},
    // A university named after a region: the region's bare name begins it.
    {"广西南宁市大学东路188号 广西民族大学",
     "Guangxi Minzu University,No. 188,Daxue East Road,Nanning City,Guangxi"},
};

TEST(ShippedKeyTable, SplitsBareNamesOfProvincesAndCities) { ExpectConverts(kBareNames); }

// An institution is its name spelled and the generic term in English, or
// the English of its own; the words of its term do not cut the names of
// places and streets that hold them.
constexpr Case kInstitutions[] = {
    {"辽宁省大连市中山区人民路9号大连理工大学",
     "Dalian University of Technology,No. 9,Renmin Road,Zhongshan District,Dalian City,Liaoning "
     "Province"},
    {"上海市徐汇区漕溪北路336号徐汇区人民政府",
     "Xuhui District People's Government,No. 336,Caoxi North Road,Xuhui District,Shanghai"},
    {"杭州市上城区解放路1号杭州第二中学",
     "Hangzhou No. 2 Middle School,No. 1,Jiefang Road,Shangcheng District,Hangzhou City"},
    {"北京市东城区东长安街1号北京饭店",
     "Beijing Hotel,No. 1,Dongchang'an Street,Dongcheng District,Beijing"},
    // English of its own, whatever the term would give.
    {"湖北省武汉市洪山区珞喻路1037号华中科技大学",
     "Huazhong University of Science and Technology,No. 1037,Luoyu Road,Hongshan District,Wuhan "
     "City,Hubei Province"},
    // A region's prefix in English, where its place in the name is fixed.
    {"上海市普陀区中山北路3663号华东师范大学",
     "East China Normal University,No. 3663,Zhongshan North Road,Putuo District,Shanghai"},
    // A region whose English has several words names its institutions so.
    {"内蒙古自治区包头市昆都仑区阿尔丁大街7号内蒙古科技大学",
     "Inner Mongolia University of Science and Technology,No. 7,A'erding Street,Kundulun "
     "District,Baotou City,Inner Mongolia Autonomous Region"},
    // A term whose English differs from one institution to the next stays
    // in pinyin; the universities listed have their own.
    {"重庆沙坪坝区壮志路33号四川外国语大学",
     "Sichuan International Studies University,No. 33,Zhuangzhi Road,Shapingba "
     "District,Chongqing"},
    // A term whose English wraps the name, and one that takes the name of
    // the university in front of it.
    {"重庆市渝中区友谊路1号重庆医科大学附属第一医院",
     "The First Affiliated Hospital of Chongqing Medical University,No. 1,Youyi Road,Yuzhong "
     "District,Chongqing"},
    {"西宁市城西区同仁路29号青海大学附属医院",
     "Qinghai University Affiliated Hospital,No. 29,Tongren Road,Chengxi District,Xining City"},
    {"宁夏银川市金凤区正源北街301号宁夏回族自治区人民医院",
     "People's Hospital of Ningxia Hui Autonomous Region,No. 301,Zhengyuan North "
     "Street,Jinfeng District,Yinchuan City,Ningxia"},
    {"广州市越秀区中山二路58号中山大学附属第一医院",
     "The First Affiliated Hospital of Sun Yat-sen University,No. 58,Zhongshan 2nd "
     "Road,Yuexiu District,Guangzhou City"},
    // A hospital with a name of its own affiliated to a university; an
    // institution's term of one word glued to an institution; a city's
    // bureau.
    {"上海市静安区乌鲁木齐中路12号复旦大学附属华山医院",
     "Huashan Hospital,Fudan University,No. 12,Urumqi Middle Road,Jing'an District,Shanghai"},
    {"北京大学医院", "Peking University Hospital"},
    {"武汉市公安局", "Wuhan Municipal Public Security Bureau"},
    // A brand's hotel, the city in front or named before.
    {"海南省海口市龙华区滨海大道105号海口索菲特大酒店",
     "Sofitel Haikou,No. 105,Binhai Avenue,Longhua District,Haikou City,Hainan Province"},
    {"内蒙古呼和浩特市回民区锡林郭勒南路5号香格里拉大酒店",
     "Shangri-La Hohhot,No. 5,Xilinguole South Road,Huimin District,Hohhot City,Inner Mongolia"},
    // Streets named after a term.
    {"北京市海淀区学院路", "Xueyuan Road,Haidian District,Beijing"},
    {"北京市朝阳区工人体育场南路8号",
     "No. 8,Gongrentiyuchang South Road,Chaoyang District,Beijing"},
    {"天津市河北区火车站一路132号", "No. 132,Huochezhan 1st Road,Hebei District,Tianjin"},
    // Places that hold a term or a landmark's name.
    {"秦皇岛市山海关区", "Shanhaiguan District,Qinhuangdao City"},
    {"辽宁省丹东市凤城市学院路1号",
     "No. 1,Xueyuan Road,Fengcheng City,Dandong City,Liaoning Province"},
    {"杭州市西湖区", "Xihu District,Hangzhou City"},
};

TEST(ShippedKeyTable, PutsInstitutionsInEnglish) { ExpectConverts(kInstitutions); }

// A prefecture whose bare name is too often part of other names (大连, 南京)
// is still split from its province in front of it.
constexpr Case kPrefectureAfterItsProvince[] = {
    {"辽宁大连甘井子区", "Ganjingzi District,Dalian,Liaoning"},
    {"江苏省南京鼓楼区", "Gulou District,Nanjing,Jiangsu Province"},
    {"江苏省南京市鼓楼区", "Gulou District,Nanjing City,Jiangsu Province"},
    {"广东佛山顺德区 528300", "Shunde District,Foshan,Guangdong,528300"},
    {"广西北海市海城区", "Haicheng District,Beihai City,Guangxi"},
};

TEST(ShippedKeyTable, SplitsAPrefectureFromItsProvince) {
  ExpectConverts(kPrefectureAfterItsProvince);
}

// A street named after a province is no direction street, and a direction in
// front of a street named after a place is a part of its name.
constexpr Case kStreetsNamedAfterPlaces[] = {
    {"南京市鼓楼区湖南路158号", "No. 158,Hunan Road,Gulou District,Nanjing City"},
    {"上海市虹口区北苏州路250号", "No. 250,Beisuzhou Road,Hongkou District,Shanghai"},
    {"江苏省南京市中山东路１８号", "No. 18,Zhongshan East Road,Nanjing City,Jiangsu Province"},
    // A name that holds a province's name in front of a direction keeps its
    // own direction.
    {"昆明市五华区翠湖北路2号", "No. 2,Cuihu North Road,Wuhua District,Kunming City"},
    {"内蒙古巴彦淖尔市临河区天河南路8号",
     "No. 8,Tianhe South Road,Linhe District,Bayannur City,Inner Mongolia"},
};

TEST(ShippedKeyTable, ReadsStreetsNamedAfterPlaces) { ExpectConverts(kStreetsNamedAfterPlaces); }

// 厦 is xia in names; sha only in the words for a building.
constexpr Case kXiaAndSha[] = {
    {"广东省东莞市塘厦镇", "Tangxia Town,Dongguan City,Guangdong Province"},
    {"深圳市福田区石厦北二街", "Shixia North 2nd Street,Futian District,Shenzhen City"},
    {"福建省厦门市思明区厦禾路5号华联商厦",
     "Hualian Shangsha,No. 5,Xiahe Road,Siming District,Xiamen City,Fujian Province"},
    {"上海市黄浦区淮海中路1号金钟大厦",
     "Jinzhong Building,No. 1,Huaihai Middle Road,Huangpu District,Shanghai"},
};

TEST(ShippedKeyTable, ReadsXiaInNamesAndShaInBuildings) { ExpectConverts(kXiaAndSha); }

// A direction or number glued to a name of one character is part of that
// name; after a longer name it is English.
constexpr Case kOneCharacterNames[] = {
    {"上海市浦东新区上南路205号", "No. 205,Shangnan Road,Pudong New Area,Shanghai"},
    {"广州市荔湾区下九路", "Xiajiu Road,Liwan District,Guangzhou City"},
    {"杭州市西湖区文三路90号", "No. 90,Wensan Road,Xihu District,Hangzhou City"},
    {"宁波市海曙区天一街10号", "No. 10,Tianyi Street,Haishu District,Ningbo City"},
    {"浙江省金华市城东大街5号", "No. 5,Chengdong Street,Jinhua City,Zhejiang Province"},
    {"广州市越秀区中山四路42号", "No. 42,Zhongshan 4th Road,Yuexiu District,Guangzhou City"},
    {"安徽省黄山市黟县宏村镇宏村",
     "Hongcun Village,Hongcun Town,Yi County,Huangshan City,Anhui Province"},
    {"新疆石河子市北四路221号", "No. 221,North 4th Road,Shihezi City,Xinjiang"},
};

// After a house number, a place name glued to a building's name begins it.
constexpr Case kBuildingsNamedAfterPlaces[] = {
    {"上海市浦东新区陆家嘴环路1000号上海恒生银行大厦20层",
     "Floor 20,Shanghai Hengsheng Yinhang Building,No. 1000,Lujiazui Ring Road,Pudong New "
     "Area,Shanghai"},
    {"北京市朝阳区建国门外大街1号北京国贸中心",
     "Beijing Guomao Center,No. 1,Jianguomenwai Street,Chaoyang District,Beijing"},
    {"安徽省六安市人民路5号六安国际大厦",
     "Lu'an Guoji Building,No. 5,Renmin Road,Lu'an City,Anhui Province"},
};

TEST(ShippedKeyTable, BeginsABuildingsNameWithThePlaceItIsNamedAfter) {
  ExpectConverts(kBuildingsNamedAfterPlaces);
}

TEST(ShippedKeyTable, JoinsADirectionOrNumberToAOneCharacterName) {
  ExpectConverts(kOneCharacterNames);
}

// A street designator inside a road's name stays in it (中街路, 厚街路), a
// ring named after a name is its outer or inner ring, and a quarter typed
// before a street is a part of its own.
constexpr Case kDesignatorsInsideNames[] = {
    {"辽宁省沈阳市沈河区中街路", "Zhongjie Road,Shenhe District,Shenyang City,Liaoning Province"},
    {"广东省东莞市厚街镇厚街路12号",
     "No. 12,Houjie Road,Houjie Town,Dongguan City,Guangdong Province"},
    {"北京市海淀区清河中街68号", "No. 68,Qinghe Middle Street,Haidian District,Beijing"},
    {"天津市南开区鞍山西道", "Anshan West Road,Nankai District,Tianjin"},
    {"台湾省高雄市前镇区中山二路", "Zhongshan 2nd Road,Qianzhen District,Kaohsiung City,Taiwan"},
    {"河南省郑州市郑东新区商务外环路20号",
     "No. 20,Shangwu Outer Ring Road,Zhengdong New Area,Zhengzhou City,Henan Province"},
    {"广州市天河区珠江新城花城大道",
     "Huacheng Avenue,Zhujiangxincheng,Tianhe District,Guangzhou City"},
    {"上海市黄浦区外滩中山东一路", "Zhongshan East 1st Road,Waitan,Huangpu District,Shanghai"},
    {"上海市浦东新区张杨路500号时代广场酒店式公寓1202",
     "1202,Serviced Apartments,Shidai Plaza,No. 500,Zhangyang Road,Pudong New Area,Shanghai"},
};

TEST(ShippedKeyTable, KeepsADesignatorCharacterInsideAName) {
  ExpectConverts(kDesignatorsInsideNames);
}

// Hong Kong and Macao use their own English (or Portuguese), and add no
// part that the Chinese does not have.
constexpr Case kHongKongAndMacao[] = {
    {"香港九龙弥敦道", "Nathan Road,Kowloon,Hong Kong"},
    {"香港中环皇后大道中", "Queen's Road Central,Central,Hong Kong"},
    {"香港岛中环皇后大道中", "Queen's Road Central,Central,Hong Kong Island,Hong Kong"},
    // A street that begins with the name of an area is no area.
    {"香港金钟道88号", "No. 88,Queensway,Hong Kong"},
    {"香港九龙观塘道388号", "No. 388,Kwun Tong Road,Kowloon,Hong Kong"},
    {"香港铜锣湾勿地臣街1号", "No. 1,Matheson Street,Causeway Bay,Hong Kong"},
    {"澳门友谊大马路", "Avenida da Amizade,Macao"},
    {"澳门路氹连贯公路", "Estrada do Istmo,Macao"},
    {"中国澳门氹仔大学大马路", "Avenida da Universidade,Taipa,Macao,China"},
    // Typed in traditional characters, with the traditional designator 號.
    {"香港中環畢打街12號畢打行", "Pedder Building,No. 12,Pedder Street,Central,Hong Kong"},
    {"澳門白鴿巢前地", "Praca de Luis de Camoes,Macao"},
    // A street whose name a mainland street shares: behind its region and
    // area it is Hong Kong's, elsewhere pinyin.
    {"香港九龙红磡育才道11号", "No. 11,Yuk Choi Road,Hung Hom,Kowloon,Hong Kong"},
    {"云南省昆明市呈贡区育才道1号",
     "No. 1,Yucai Road,Chenggong District,Kunming City,Yunnan Province"},
    // An area behind another area, an estate that begins with an area.
    {"香港大屿山昂坪宝莲禅寺", "Po Lin Monastery,Ngong Ping,Lantau Island,Hong Kong"},
    {"香港九龙荔枝角美孚新邨", "Mei Foo Sun Chuen,Lai Chi Kok,Kowloon,Hong Kong"},
    {"澳门氹仔嘉模前地", "Largo do Carmo,Taipa,Macao"},
    // Hong Kong names inside mainland names stay out of them: 正街 in 汉正街,
    // 美东街 in 集美东街, the district 中西区 in Tainan.
    {"湖北省武汉市江汉区汉正街", "Hanzheng Street,Jianghan District,Wuhan City,Hubei Province"},
    {"福建省厦门市集美区集美东街31号",
     "No. 31,Jimei East Street,Jimei District,Xiamen City,Fujian Province"},
    {"台南市中西区民族路二段212号", "No. 212,Section 2,Minzu Road,Zhongxi District,Tainan City"},
};

TEST(ShippedKeyTable, GivesHongKongAndMacaoTheirOwnNames) { ExpectConverts(kHongKongAndMacao); }

}  // namespace
}  // namespace addr2en
