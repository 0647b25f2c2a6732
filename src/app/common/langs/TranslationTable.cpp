// The text table: every key with its Chinese and English text, in the order the settings and
// checks list them. Texts are used exactly as written, spaces and line breaks included.

#include "TranslationTable_p.h"

#include <array>

namespace vantora::langs {

namespace {

// Each row is key, Chinese, English, and its position becomes the row number in the lookup index.
// The size is deduced, so adding a row needs no count. Placeholders are filled left to right, so
// both texts of a row need the same number of "%s" with the same meaning in the same order: in
// "storageSourceFallback" they are the chosen source, the reason and the source now open. Adjacent
// literals join with nothing between them, so a piece that ends between two English words must
// carry the space itself. Code looks rows up by key, so renaming a key makes lookups of the old
// one return the key itself.
constexpr std::array kRows = std::to_array<TextRow>({
    {u"shezhi", u"设置", u"Setting"},
    {u"guanyu", u"关于", u"About"},
    {u"yijianfankui", u"意见反馈", u"Feedback"},
    {u"kaiyuandizhi", u"开源地址", u"Open Source"},
    {u"shensemoshi", u"深色模式", u"Dark mode"},
    {u"duoyuyan", u"多语言", u"Multi language"},
    {u"gensuixitong", u"更随系统", u"follow system"},
    {u"qiansemoshi", u"浅色模式", u"Light mode"},
    {u"zhongwen", u"中文", u"Chinese"},
    {u"yikaiqi", u"已开启", u"Enabled"},
    {u"yiguanbi", u"已关闭", u"Disabled"},
    {u"English", u"English", u"English"},
    {u"queding", u"确定", u"Sure"},
    {u"queren", u"确认", u"Confirm"},
    {u"quxiao", u"取消", u"Cancel"},
    {u"lianxi", u"联系", u"Contact"},
    {u"gupiao", u"股票", u"Stock"},
    {u"gupiaodaima", u"代码", u"Code"},
    {u"biji", u"笔记", u"Note"},
    {u"baochun", u"保存", u"Save"},
    {u"wancheng", u"完成", u"Done"},
    {u"jihua", u"计划", u"Plan"},
    {u"jige", u"价格", u"Price"},
    {u"buy", u"买", u"Buy"},
    {u"sale", u"卖", u"Sell"},
    {u"shouyilv", u"收益率", u"Yield"},
    {u"liyou", u"理由", u"Reason"},
    {u"shizhi", u"市值", u"Market value"},
    {u"shiyin", u"市盈(TTM)", u"P/E(TTM)"},
    {u"shiyinglv", u"市盈率", u"P/E Ratio"},
    {u"shijinglv", u"市净率", u"P/B Ratio"},
    {u"shijia", u"市价", u"Price"},
    {u"beizui", u"备注", u"Remarks"},
    {u"shijian", u"事件", u"Event"},
    {u"jilu", u"记录", u"Record"},
    {u"ercihoutui", u"再点一次退出", u"Press again to exit"},
    {u"neterror", u"当前网络不可用，请查看网络设置",
     u"The current network is not available, please check the network settings"},
    {u"sererror", u"服务端出差了，请稍后重试", u"The server is down, please try again later"},
    {u"jiazai", u"加载中...", u"loading..."},
    {u"shurugupiaotishi", u"请输入股票代码", u"Enter the stock code"},
    {u"shurugupiaotishinumerror", u"股票代码不正确", u"Incorrect stock code"},
    {u"no", u"无", u"No"},
    {u"search", u"搜索", u"Search"},
    {u"success", u"成功", u"success"},
    {u"fails", u"失败", u"Fails"},
    {u"all", u"全部", u"All"},
    {u"collect", u"收藏", u"Collect"},
    {u"delete", u"删除", u"Delete"},
    {u"deleted", u"已删除", u"Deleted"},
    {u"noData", u"暂无数据", u"No data"},
    {u"emptyNoStocks", u"还没有股票", u"No stocks yet"},
    {u"emptyAddFirst", u"按“+”或 Ctrl+N 添加第一只股票",
     u"Press “+” or Ctrl+N to add your first stock"},
    {u"emptyNoMatch", u"没有符合搜索或筛选的股票", u"No stocks match the search or filters"},
    {u"clearFilters", u"清除筛选", u"Clear filters"},
    {u"look", u"查看", u"View"},
    {u"refresh", u"刷新", u"Refresh"},
    {u"back", u"返回", u"Back"},
    {u"huifu", u"恢复", u"Restore"},
    {u"zhiding", u"置顶", u"Pin to top"},
    {u"allcheck", u"全选", u"All Check"},
    {u"biaoti", u"标题", u"Title"},
    {u"shuruneirongtishi", u"请输入内容", u"Please enter content"},
    {u"edit", u"编辑", u"Edit"},
    {u"bu", u"不", u"No"},
    {u"shifoubaocungenggai", u"是否保存更改?", u"Do you want to save the changes?"},
    {u"biaoqian", u"标签", u"Tag"},
    {u"xingjianbiaoqian", u"新建标签", u"Create Tag"},
    {u"xugaibiaoqian", u"修改标签", u"Edit Tag"},
    {u"biaoqianmingyicunzai", u"标签名已存在！", u"The tag name already exists!"},
    {u"querengdelete", u"确定删除?", u"Are you sure to delete?"},
    {u"mangzumaimai", u"满足买卖", u"Meet BS"},
    {u"lingjinmaimai", u"临近买卖", u"Near BS"},
    {u"mangzuBS", u"满足买卖", u"MeetBS"},
    {u"lingjinBS", u"临近买卖", u"NearBS"},
    {u"mangzuB", u"满足买", u"MeetB"},
    {u"mangzuS", u"满足卖", u"MeetS"},
    {u"lingjinS", u"临近卖", u"NearS"},
    {u"lingjinB", u"临近买", u"NearB"},
    {u"stockCellP", u"价格", u"P"},
    {u"stockCellM", u"市值", u"M"},
    {u"stockCellPe", u"市盈", u"P/E"},
    {u"zhufuhuayu", u"股票天天涨", u"stocks to rise every day"},
    {u"lingjinBSD", u"临近买卖点", u"Near BS point"},
    {u"shiyong", u"使用", u"Use"},
    {u"daorudaochu", u"导入导出", u"Import/Export"},
    {u"daoru", u"导入", u"Import"},
    {u"daochu", u"导出", u"Export"},
    {u"shujuyuan", u"数据源", u"Data Source"},
    {u"fenxiang", u"分享", u"Share App"},
    {u"qingshuru", u"请输入", u"Please enter"},
    {u"shurumingzisouziszm", u"建议名字首字母，如ttz",
     u"Suggest the first letter of the name, such as ttz"},
    {u"shoucichuangjianshujuyuan", u"首次创建数据源", u"First create data source"},
    {u"jindaoru", u"仅导入", u"Only import"},
    {u"daorubingxuanzhe", u"导入并选择", u"Import and select"},
    {u"noFile", u"文件为空", u"File is empty"},
    {u"fileShare", u"文件分享", u"File Share"},
    {u"share", u"分享", u"Share"},
    {u"gengaimingzi", u"修改名称", u"Edit Name"},
    {u"danqianxuanzhongsjybnsc", u"当前选中的数据源不能删除",
     u"The current selected data source cannot be deleted"},
    {u"qiehuanshujuzhong", u"切换数据源中", u"Switching data sources"},
    {u"errorFile", u"文件错误", u"File error"},
    {u"tihuan", u"替换", u"Replace"},
    {u"xinzen", u"新增", u"Add"},
    {u"xinjian", u"新建", u"New"},
    {u"tongming", u"同名", u"Same name"},
    {u"errortishixianchushihuasjy",
     u"请先初始化本地数据源，左边抽屉点击数据源初始化后,再重试导入数据源",
     u"Please first initialize the local data source, click the data source initialization on the "
     u"left drawer, and then retry importing the data source"},
    {u"errorwjmbhsn", u"文件名需要：vantora_xxx", u"File name needs: vantora_xxx"},
    {u"weishibiedaogupiao", u"未识别到股票", u"No stock recognized"},
    {u"chiyou", u"持有", u"Holding"},
    {u"chiyouchengbenjia", u"持有成本价", u"Holding cost price"},
    {u"chiyougushu", u"持有股数", u"Holding shares"},
    {u"cunrutrading", u"存入交易", u"Save to trades"},
    {u"cunrutradingTooltip", u"将持有记录存入交易列表", u"Save holding record to trade list"},
    {u"suocang", u"锁仓", u"Lock"},
    {u"tingmai", u"停买", u"No Buy"},
    {u"tingmaichu", u"停卖", u"No Sell"},
    {u"shouyie", u"收益额", u"Profit"},
    {u"zongshizhi", u"总市值", u"Total value"},
    {u"zichan", u"资产", u"Asset"},
    {u"zichanming", u"资产名", u"Asset Name"},
    {u"mairujiage", u"买入价格", u"Buy Price"},
    {u"maichujiage", u"卖出价格", u"Sell Price"},
    {u"jiaoyi", u"交易", u"Trade"},
    {u"jiaoyijilu", u"交易记录", u"Trade Records"},
    {u"gengduo", u"更多", u"More"},
    {u"jiaoyileixing", u"交易类型", u"Trade Type"},
    {u"gushu", u"股数", u"Shares"},
    {u"jiage", u"价格", u"Price"},
    {u"xinzengjiaoyi", u"新增交易", u"New Trade"},
    {u"jiaoyiriqi", u"交易日期", u"Trade Date"},
    {u"shangyigeyue", u"上个月", u"Previous month"},
    {u"xiayigeyue", u"下个月", u"Next month"},
    {u"guanbi", u"关闭", u"Close"},
    {u"xiugai", u"修改", u"Modify"},
    {u"baocunbingcaozu", u"保存并操作", u"Save and operate"},
    {u"yidaoshanchuliebiao", u"移动到删除列表", u"Move to the delete list"},
    {u"mangzu", u"满足", u"Meet"},
    {u"lingjin", u"临近", u"Near"},
    {u"cicaozuoxubaocun", u"此操作需保存数据库", u"This operation requires saving the database"},
    {u"mingyanjinju", u"名言警句", u"Words of wisdom"},
    {u"xuanzhongdejingjuwufashancu", u"选中的名言不支持删除",
     u"The selected words are not supported for deletion"},
    {u"morenmingyangwufabianji", u"默认名言无法修改", u"Default words cannot be modified"},
    {u"quanlianggupiaodaimashuaxin", u"全股票代码刷新", u"Refresh all stock codes"},
    {u"quanlianggupiaoshuaxinchenggong", u"刷新成功 %s 条", u"Refresh success: %s"},
    {u"quanlianggupiaoshuaxinshibai", u"刷新失败", u"Refresh failed"},
    {u"xuanzeguanlianlianjie", u"选择关联链接", u"Select related links"},
    {u"zanshibuzhichi", u"暂不支持该股票", u"Not supported for this stock"},
    {u"jiazashibai", u"加载失败", u"Load failed"},
    {u"linkInvalid", u"链接格式错误", u"Invalid link"},
    {u"yulan", u"预览", u"Preview"},
    {u"tuodongpaixu", u"拖动排序（Alt+↑/↓）", u"Drag to reorder (Alt+Up/Down)"},
    {u"lofTaoli", u"LOF套利", u"LOF Arbitrage"},
    {u"shiyongshuomingall",
     u"vantora使用说明\n"
     u"\n"
     u"一款本地离线、无服务端的投资记录与复盘工具，所有数据均保存在设备本地，支持中文/"
     u"英文切换与浅色/深色模式。\n"
     u"\n"
     u"【股票管理】\n"
     u"• 新增股票：输入股票代码，自动联想 A 股、港股、美股及基金代码。\n"
     u"• 股票详情：记录买入计划、目标价、备注等信息，随时更新。\n"
     u"• 列表操作：左滑单元格可进行持有/买入、置顶、标签、收藏、删除等操作。\n"
     u"• 批量删除：长按列表进入多选模式，可批量移入删除列表。\n"
     u"• 删除与恢复：\n"
     u"  - 普通列表删除：数据会先移入“删除列表”，可随时恢复。\n"
     u"  - 删除列表删除：数据将被永久清除，无法恢复。\n"
     u"\n"
     u"【交易记录】\n"
     u"• 在股票详情中新增交易，记录买入/卖出、股数、价格。\n"
     u"• 支持设置持有成本价，便于跟踪收益情况。\n"
     u"• 股票详情的交易列表默认只显示进行中的交易（开仓股数≠平仓股数）。\n"
     u"• 点击详情页左侧“列表”按钮，可切换查看：全部、交易（默认）、历史。\n"
     u"• "
     u"底部“交易”页只汇总显示进行中的交易（开仓股数≠平仓股数），已平仓的记录请在详情页“历史”中查看"
     u"。\n"
     u"\n"
     u"【笔记】\n"
     u"• 富文本笔记，支持图文混排，可用于记录投资逻辑与复盘。\n"
     u"• 笔记可关联股票，方便集中查看。\n"
     u"\n"
     u"【标签】\n"
     u"• 为股票和笔记添加自定义标签，快速分类与筛选。\n"
     u"• 可新建、编辑、删除标签（默认标签不支持删除）。\n"
     u"\n"
     u"【条件提醒】\n"
     u"• 系统根据设置的价格条件自动判断“满足买卖”或“临近买卖”。\n"
     u"• 临近买卖点默认范围为 3%，可在“设置 - 股票”中调整。\n"
     u"\n"
     u"【数据管理】\n"
     u"• 导入/导出：支持将数据库导出为文件，或通过分享导入其他设备的备份。\n"
     u"• 多数据源：可创建或切换多个本地数据库文件，实现多账户/多场景管理。\n"
     u"• 文件名需包含 vantora_ 前缀才能被识别。\n"
     u"• 全量刷新：在设置中可手动刷新全部股票代码与名称缓存。\n"
     u"\n"
     u"【设置】\n"
     u"• 切换语言、主题模式（浅色/深色/跟随系统）。\n"
     u"• 调整股票列表条件提醒阈值。\n"
     u"• 查看名言警句与恢复默认数据。\n"
     u"\n"
     u"【注意事项】\n"
     u"• 卸载应用或清除数据会导致本地数据丢失，请定期导出备份。\n"
     u"• 导入数据源前，请先初始化本地数据源。\n",
     u"vantora User Guide\n"
     u"\n"
     u"A privacy-first, offline investment journaling and review app. All data is stored locally "
     u"on your device with no backend server. Supports Chinese/English switching and light/dark "
     u"modes.\n"
     u"\n"
     u"【Stock Management】\n"
     u"• Add stocks: Enter a stock code and get suggestions for A-shares, HK stocks, US stocks, "
     u"and funds.\n"
     u"• Stock detail: Record plans, target prices, remarks, and more, then update anytime.\n"
     u"• List actions: Swipe left on a cell to buy/hold, pin to top, tag, favorite, or delete.\n"
     u"• Batch delete: Long-press the list to enter multi-select mode and move items to the delete "
     u"list in bulk.\n"
     u"• Delete & recover:\n"
     u"  - Delete from the normal list: Items move to the \"Delete list\" and can be restored "
     u"later.\n"
     u"  - Delete from the delete list: Items are permanently removed and cannot be recovered.\n"
     u"\n"
     u"【Trade Records】\n"
     u"• Add trades inside a stock detail, recording buy/sell type, shares, and price.\n"
     u"• Set a holding cost price to track returns.\n"
     u"• The trade list in a stock detail shows only in-progress trades by default (open shares ≠ "
     u"closed shares).\n"
     u"• Tap the \"List\" button on the left of the detail page to switch between: All, Trades "
     u"(default), and History.\n"
     u"• The bottom \"Trades\" tab only shows in-progress trades (open shares ≠ closed shares); "
     u"view closed records under \"History\" in the detail page.\n"
     u"\n"
     u"【Notes】\n"
     u"• Rich-text notes with mixed text and images for recording investment logic and reviews.\n"
     u"• Notes can be linked to stocks for centralized viewing.\n"
     u"\n"
     u"【Tags】\n"
     u"• Add custom tags to stocks and notes for quick categorization and filtering.\n"
     u"• Create, edit, and delete tags (default tags cannot be deleted).\n"
     u"\n"
     u"【Condition Alerts】\n"
     u"• The app automatically marks stocks as \"Meet Buy/Sell\" or \"Near Buy/Sell\" based on "
     u"configured price conditions.\n"
     u"• The default \"Near\" range is 3% and can be adjusted in Settings - Stocks.\n"
     u"\n"
     u"【Data Management】\n"
     u"• Import/Export: Export your database to a file or import a backup shared from another "
     u"device.\n"
     u"• Multi-data source: Create or switch between multiple local database files for "
     u"multi-account or multi-scenario management.\n"
     u"• File names must contain the \"vantora_\" prefix to be recognized.\n"
     u"• Full refresh: Manually refresh all stock codes and name caches from Settings.\n"
     u"\n"
     u"【Settings】\n"
     u"• Switch language and theme mode (light/dark/follow system).\n"
     u"• Adjust condition-alert thresholds for the stock list.\n"
     u"• View words of wisdom and restore default data.\n"
     u"\n"
     u"【Notes】\n"
     u"• Uninstalling the app or clearing its data will erase local data. Please export backups "
     u"regularly.\n"
     u"• Initialize the local data source before importing an external data source.\n"},
    {u"kaicang", u"开仓", u"Open"},
    {u"pingcang", u"平仓", u"Close"},
    {u"gupiaobucunzai", u"股票不存在", u"Stock not found"},
    // What a number field or the code field says about what was typed.
    {u"shuzigeshicuowu", u"请输入数字，如 1000 或 12.5", u"Enter a number, such as 1000 or 12.5"},
    {u"bunengweifushu", u"不能为负数", u"Cannot be negative"},
    {u"qianweifengefu", u"逗号只用于每三位分隔（1,000），小数请用“.”",
     u"Commas only group thousands (1,000); use a point for decimals"},
    {u"shuzicuowubaocun", u"%s：%s，未保存", u"%s: %s. Not saved"},
    {u"bushigupiaodaima", u"不是股票代码，请输入如 600519、00700 或 AAPL",
     u"Not a stock code: enter one like 600519, 00700 or AAPL"},
    {u"gupiaodaimabucunzai", u"未找到股票代码 %s", u"Stock code %s not found"},
    {u"jihuamaijia", u"计划买价", u"Planned Buy Price"},
    {u"jihuamaijia_s", u"计划卖价", u"Planned Sell Price"},
    {u"maijia", u"买价", u"Buy Price"},
    {u"maijia_s", u"卖价", u"Sell Price"},
    {u"zhiyingjia", u"止盈", u"Take Profit"},
    {u"zhiyingjia_maihui", u"止盈/买回", u"Take Profit (Buy Back)"},
    {u"zhisunjia", u"止损", u"Stop Loss"},
    {u"lishi", u"历史", u"History"},
    {u"jiaoyilishi", u"交易历史", u"Trade History"},
    {u"liebiao", u"列表", u"List"},
    {u"guanli", u"管理", u"Manage"},
    {u"qinghekafei", u"请咖啡", u"Buy Coffee"},
    {u"changanbaocunerweima", u"长按或截图保存上方二维码",
     u"Long-press or screenshot to save the QR code above"},
    {u"weixinsaoyisaoqgz", u"微信扫一扫，请作者喝杯咖啡",
     u"Scan with WeChat to buy the author a coffee"},
    {u"yibaocundaoxiangce", u"已保存到相册", u"Saved to Photos"},
    {u"xuyaoxiangcequanxian", u"需要相册权限才能保存图片",
     u"Photo library permission is required to save the image"},
    {u"xiaoxi", u"消息", u"Message"},
    {u"zuixinjia", u"最新价", u"Latest"},
    {u"chakanxiangqing", u"查看详情", u"View Detail"},
    {u"msgNiguanzhude", u"你关注的", u"Your watch "},
    {u"msgYu", u" 于 ", u" at "},
    {u"msgDadao", u" 达到", u" reached "},
    {u"msgDiyuMairuMubiao", u"低于买入目标", u"below the buy target "},
    {u"msgGaoyuMaichuMubiao", u"高于卖出目标", u"above the sell target "},
    {u"msgLe", u"了。", u"."},
    {u"xiaoxishezhi", u"消息设置", u"Message Settings"},
    {u"xiaohongdiantixing", u"小红点提醒", u"Red Dot Reminder"},
    {u"anchicunguolvtixing", u"按持仓过滤提醒", u"Filter by Holdings"},
    {u"maichutixingjinchicang", u"卖出提醒仅限持仓股票", u"Sell reminders only for held stocks"},
    {u"qingkongxiaoxiliebiao", u"清空消息列表", u"Clear All Messages"},
    {u"qingkonghouwufahuifu", u"清空后所有消息将被删除，无法恢复",
     u"All messages will be permanently deleted."},
    {u"qingkong", u"清空", u"Clear"},
    {u"yiqingkong", u"已清空", u"Cleared"},
    {u"querenshanchu", u"确认删除", u"Confirm Delete"},
    {u"querenshanchusuoyouxiaoxi", u"确定要删除所有消息吗？此操作不可恢复。",
     u"Delete all messages? This cannot be undone."},
    {u"xiaoxishuomingtitle", u"消息说明", u"About Messages"},
    {u"xiaoxishuoming",
     u"• 当股票的价格、市值或市盈TTM 满足你设置的买入/卖出目标时，会生成一条提醒消息。\n"
     u"• 同一股票、同一方向、同一维度每天最多提醒一次；条件持续满足时，每天会再次提醒。\n"
     u"• 「按持仓过滤提醒」开启时，卖出提醒仅对持仓股票生效；买入提醒不受持仓影响。\n"
     u"• 股票标记为「停买」或「停卖」时，不再生成对应方向的提醒。\n"
     u"• 「小红点提醒」控制首页消息入口的未读角标。\n"
     u"• 进入消息页后，所有消息会自动标记为已读。\n",
     u"• A reminder message is generated when a stock's price, market cap, or PE TTM meets your "
     u"buy/sell target.\n"
     u"• At most one message per day for the same stock, direction and dimension; if the condition "
     u"stays met, you will be reminded again the next day.\n"
     u"• When \"Filter by Holdings\" is on, sell reminders only apply to stocks you hold; buy "
     u"reminders are unaffected.\n"
     u"• Stocks marked as \"stop buying\" or \"stop selling\" will not generate reminders in that "
     u"direction.\n"
     u"• \"Red Dot Reminder\" controls the unread badge on the message entry of the home page.\n"
     u"• All messages are marked as read when you open the message page.\n"},
    {u"bianjibieming", u"编辑别名", u"Edit Alias"},
    {u"bieming", u"别名", u"Alias"},
    {u"biemingbuchaoguo10zi", u"别名不超过10字", u"Alias cannot exceed 10 characters"},
    {u"fuzhidaima", u"复制代码", u"Copy code"},
    {u"jiaoyiyipingcang", u"已全部平仓，这笔交易已移至“历史”",
     u"Closed in full: the trade moved to History"},
    {u"baocunhoukeyong", u"保存股票后可用", u"Available once the stock is saved"},
    {u"jianqie", u"剪切", u"Cut"},
    {u"fuzhi", u"复制", u"Copy"},
    {u"niantie", u"粘贴", u"Paste"},
    {u"quanxuan", u"全选", u"Select all"},
    {u"chexiao", u"撤销", u"Undo"},
    // Removing stocks out of the deleted list.
    {u"yongjiushanchu", u"永久删除", u"Delete for good"},
    {u"yongjiushanchuShuliang", u"%s 只股票将被永久删除，无法恢复。",
     u"%s stocks will be deleted for good. This cannot be undone."},
    // An outside page that nothing could show.
    {u"meiyouliulanqi", u"未找到可以打开此页面的浏览器", u"No browser was found to open this page"},
    {u"fuzhiyemiandizhi", u"可以复制页面地址，在其他地方打开。",
     u"You can copy the page's address and open it elsewhere."},
    {u"fuzhidizhi", u"复制地址", u"Copy address"},
    {u"yifuzhi", u"已复制", u"Copied"},
    {u"paixuBianjiRiqi", u"编辑日期", u"Edit Date"},
    {u"paixuGupiaoJiage", u"股票价格", u"Stock Price"},
    {u"paixuChiyouE", u"持有额", u"Holding Amount"},
    {u"paixuShouyilv", u"收益率", u"Yield"},
    {u"paixuShouyie", u"收益额", u"Profit"},
    {u"paixuGupiaoDaima", u"股票代码", u"Code"},
    // Storage failures and what start-up restored: what happened, that nothing was changed, and
    // what to do.
    {u"dbErrorNotDatabase",
     u"所选文件不是本应用的数据库文件，无法打开。文件未被改动。请选择其他数据源，或重新导入正确的 "
     u"vantora_xxx.db 文件。",
     u"The selected file is not a database of this app and cannot be opened. The file was not "
     u"changed. Choose another data source, or import a correct vantora_xxx.db file again."},
    {u"dbErrorCorrupt",
     u"数据库文件已损坏或不完整（可能被截断），无法读取。文件未被改动。请从备份或导出的副本重新导入"
     u"该数据源。",
     u"The database file is damaged or incomplete (it may have been cut short) and cannot be read. "
     u"The file was not changed. Import this data source again from a backup or an exported copy."},
    {u"dbErrorReadOnly",
     u"数据库文件是只读的，无法保存更改。刚才的更改没有保存，文件未被改动。请检查该文件及其文件夹的"
     u"写入权限后重试。",
     u"The database file is read-only, so changes cannot be saved. The last change was not saved "
     u"and the file was not changed. Check the write permission of the file and its folder, then "
     u"try again."},
    {u"dbErrorLocked",
     u"数据库文件正被其他程序占用，等待后仍未释放。文件未被改动。请关闭正在使用该文件的其他程序后"
     u"重试。",
     u"The database file is in use by another program and was not released in time. The file was "
     u"not changed. Close the other program that uses it, then try again."},
    {u"dbErrorLockedWaiting",
     u"数据库文件正被其他程序占用，正在等待它释放，释放后列表会自动加载。文件未被改动。"
     u"如果一直等不到，请关闭正在使用该文件的其他程序。",
     u"The database file is in use by another program. Waiting for it to be released; the list "
     u"loads as soon as it is. The file was not changed. If this does not end, close the other "
     u"program that uses the file."},
    {u"dbErrorNewerSchema",
     u"这个数据源由更新版本的 vantora "
     u"创建，本版本无法安全写入，已以只读方式打开：可以查看，但不会保存"
     u"任何更改，也不会刷新行情。文件未被改动。请更新 vantora 后再编辑，或选择其他数据源。",
     u"This data source was made by a newer version of vantora, which this version cannot safely "
     u"write to, so it is open read-only: you can look through it, but no change is saved and no "
     u"quote is stored. The file was not changed. Update vantora to edit it, or choose another "
     u"data source."},
    {u"tingzhidengdai", u"停止等待", u"Stop waiting"},
    {u"dbErrorOther",
     u"读写数据库时出错：%s。文件未被改动。请重试；如果问题仍然存在，请重新启动应用。",
     u"The database could not be read or written: %s. The file was not changed. Try again; if it "
     u"keeps happening, restart the app."},
    {u"storageBoxRestoredFromCopy",
     u"设置数据文件已损坏，已从备份副本恢复。数据源列表和所选数据源都已保留，数据库文件未被改动。"
     u"损坏的文件已另存在数据文件夹中。",
     u"The settings file was damaged and has been restored from its backup copy. The data-source "
     u"list and the selected data source are kept; no database file was changed. The damaged file "
     u"was kept in the data folder."},
    {u"storageBoxRebuilt",
     u"设置数据文件及其备份均已损坏。已根据数据文件夹中的 %s 个数据源文件重建数据源列表，并选中"
     u"“%s”。列表顺序、筛选等选择已恢复默认，数据库文件未被改动。",
     u"The settings file and its backup copy were damaged. The data-source list was rebuilt from "
     u"the %s data-source files in the data folder and \"%s\" is selected. List order, filters "
     u"and other choices were reset; no database file was changed."},
    {u"storageBoxLost",
     u"设置数据文件及其备份均已损坏，列表顺序、筛选等选择已恢复默认。数据库文件未被改动，损坏的文件"
     u"已另存在数据文件夹中。",
     u"The settings file and its backup copy were damaged; list order, filters and other choices "
     u"were reset. No database file was changed; the damaged files were kept in the data folder."},
    {u"storageSourceFallback",
     u"所选数据源“%s”无法按保存的设置打开：%s。现在打开的是%s，数据库文件未被改动。",
     u"The selected data source \"%s\" cannot be opened as stored: %s. %s is open instead; no "
     u"database file was changed."},
    {u"storageSourceNotListed", u"数据源列表中没有这个名称",
     u"the data-source list has no such name"},
    {u"storageSourceNoPath", u"它的列表项没有文件路径", u"its list entry names no file"},
    {u"storageSourceUnreadable", u"保存这一选择的设置已损坏",
     u"the settings that select it are damaged"},
    {u"storageSourceOutside", u"它的文件路径不在数据文件夹中",
     u"its file is stored outside the data folder"},
    {u"storageSourceUnknownName", u"（无法读取）", u"(unreadable)"},
    {u"storageSourceDefault", u"默认数据源", u"The default data source"},
    {u"storageSourceOffer", u"可在下面改为打开其他数据源。",
     u"You can open another data source below."},
    {u"storageSourceKeep", u"保持当前", u"Keep this one"},
    {u"storageSourceOpen", u"打开“%s”", u"Open \"%s\""},
    // Tips of the list's icon-only buttons.
    {u"caidan", u"菜单", u"Menu"},
    {u"paixuFangxiang", u"排序方向", u"Sort direction"},
    {u"biaoqianguanli", u"标签管理", u"Manage tags"},
    // What a screen reader reads beyond the visible texts.
    {u"xiaoxiWeidu", u"消息，%s 条未读", u"Messages, %s unread"},
    {u"shengxu", u"升序", u"Ascending"},
    {u"jiangxu", u"降序", u"Descending"},
    {u"listSeparator", u"，", u", "},
    {u"paixu", u"排序", u"Sort"},
    {u"stockListScroll", u"股票列表", u"Stock list"},
    {u"bijiyulan", u"笔记预览", u"Note preview"},
    {u"bijiWangluoTupian", u"加载网络图片（%s 张）", u"Load web images (%s)"},
    // Under a text field that takes only so much.
    {u"wenbenZuiduo", u"最多 %s 个字符，多出的部分未加入。",
     u"At most %s characters: the rest was not taken."},
    {u"wenbenJieduan", u"这段文字有 %s 个字符，此处只显示前 %s 个；修改后保存只保留显示的部分。",
     u"This text holds %s characters; only the first %s are shown. Changing and saving it keeps "
     u"only what is shown."},
});

} // namespace

// Gives read access to the rows without copying them. TextIndex walks this span once, on the first
// lookup, and copies the strings into its own lists; the order of the rows here is therefore the
// order that TranslationLibrary::keys() reports.
std::span<const TextRow> textRows() {
    // The array converts to a span, which is only a pointer and a length. That is sound to return
    // because kRows is a constant at namespace scope and lasts for the whole process; a table
    // local to this function would leave the span dangling. Being constexpr, it is also ready
    // before any code runs, so a lookup during static set-up finds it filled.
    return kRows;
}

} // namespace vantora::langs
