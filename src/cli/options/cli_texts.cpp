/*
 * Turns the English texts of the command line into the language asked for and fills in their
 * values. The English sentence itself is the key: a lookup compares it with the table's entries,
 * takes the Japanese beside it, and falls back to the English when there is no match. Filling
 * comes after the lookup, so a caller passes the bare pattern with its "{}" holes and hands over
 * the values separately. The table is constant and is the one thing the functions share, so calls
 * need no set-up and no particular order.
 */
#include "cli/options/cli_texts.h"

#include <array>

namespace netlaro::cli {
namespace {

// "{}" stands where a value goes, in English and in the translation alike.
constexpr auto kJapanese = std::to_array<CliTextTranslation>({
    // argument errors
    {"no command given; try 'netlaro-cli --help'",
     "コマンドが指定されていません。'netlaro-cli --help' を参照してください"},
    {"unknown command '{}'; try 'netlaro-cli --help'",
     "不明なコマンド '{}' です。'netlaro-cli --help' を参照してください"},
    {"unknown option '{}' for {}; try 'netlaro-cli --help'",
     "不明なオプション '{}' です ({} コマンド)。'netlaro-cli --help' を参照してください"},
    {"{} is given twice", "{} が 2 回指定されています"},
    {"interrupted: the list is incomplete", "中断しました: 一覧は不完全です"},
    {"interrupted: the report is incomplete", "中断しました: レポートは不完全です"},
    {"help takes one command: search, set, apply, diagnose, plan or watch",
     "help に指定できるコマンドは 1 つです: search、set、apply、diagnose、plan、watch"},
    {"{} takes no value", "{} には値を付けられません"},
    {"{} needs a value", "{} には値が必要です"},
    {"{} needs a whole number", "{} には整数を指定してください"},
    {"{} takes a whole number from {} to 1000000",
     "{} には {} から 1000000 までの整数を指定してください"},
    {"{} takes four numbers 0 to 255 joined by dots, as 192.168.0.10",
     "{} には 0 から 255 の数 4 つをドットでつないで指定してください (例: 192.168.0.10)"},
    {"--format takes table, csv or json",
     "--format には table、csv、json のいずれかを指定してください"},
    {"--format takes table or json", "--format には table か json を指定してください"},
    {"--format takes text or json", "--format には text か json を指定してください"},
    {"--format takes jsonl or table", "--format には jsonl か table を指定してください"},
    {"--sort takes model, name, mac, dhcp, ip, subnet or gateway, optionally followed by :asc or "
     ":desc",
     "--sort には model、name、mac、dhcp、ip、subnet、gateway のいずれかを指定してください "
     "(後ろに :asc か :desc を付けられます)"},
    {"--mac takes six pairs of hexadecimal digits, as 00:1B:2C:0A:0B:0C",
     "--mac には 16 進数 2 桁を 6 組指定してください (例: 00:1B:2C:0A:0B:0C)"},
    {"--name takes at most 8 ASCII characters",
     "--name には 8 文字以内の ASCII 文字を指定してください"},
    {"--ips takes FIRST-LAST, as 192.168.0.10-192.168.0.40",
     "--ips には FIRST-LAST を指定してください (例: 192.168.0.10-192.168.0.40)"},
    {"--order takes mac, ip, name or model",
     "--order には mac、ip、name、model のいずれかを指定してください"},
    {"set needs --mac and at least one of --name, --ip, --mask, --gateway",
     "set には --mac と、--name、--ip、--mask、--gateway の 1 つ以上が必要です"},
    {"plan needs --ips FIRST-LAST and --mask", "plan には --ips FIRST-LAST と --mask が必要です"},
    {"apply needs a plan file: netlaro-cli apply PLAN.csv",
     "apply には計画ファイルが必要です: netlaro-cli apply PLAN.csv"},
    {"cannot start Windows Sockets 2.0", "Windows Sockets 2.0 を開始できません"},
    // watch and plan
    {"appeared", "検出"},
    {"changed", "変更"},
    {"gone", "消失"},
    {"interface-up", "I/F追加"},
    {"interface-down", "I/F消失"},
    {"Time", "時刻"},
    {"Round", "ラウンド"},
    {"Event", "イベント"},
    {"Changes", "変更内容"},
    {"no round could search", "どのラウンドも検索できませんでした"},
    {"interrupted; no plan was written", "中断しました。計画は書き出していません"},
    {"no plan was written", "計画は書き出していません"},
    {"no device found matches", "条件に合う機器が見つかりません"},
    {"the range {} ends before it starts", "範囲 {} は終わりが始まりより前です"},
    {"the range {} crosses a subnet of mask {}",
     "範囲 {} がマスク {} のサブネットをまたいでいます"},
    {"--name: a '}' without its '{' in '{}'", "--name: '{}' に '{' のない '}' があります"},
    {"--name: '{}' may hold only {n} or {n:02} (a width of 1 to 8)",
     "--name: '{}' に使えるのは {n} か {n:02} (桁数 1 から 8) だけです"},
    {"--name: the pattern gives an empty name", "--name: このパターンでは名前が空になります"},
    {"--name '{}' gives '{}' for device {}; a name is at most 8 ASCII characters without quote, "
     "backslash or control character",
     "--name '{}' では '{}' (機器 {}) になります。名前は引用符、バックスラッシュ、制御文字を"
     "含まない 8 文字以内の ASCII 文字にしてください"},
    {"the range {} has room for {} of the {} devices matched; {} free addresses are needed",
     "範囲 {} の空きは {} 台分です (条件に合う機器 {} 台)。空きアドレスが {} 個必要です"},
    {"cannot write the plan to {}: {}", "計画を {} に書き込めません: {}"},
    {"planned {} of {} devices found; check it with: netlaro-cli apply {} --dry-run",
     "見つかった機器のうち {} 台 (全 {} 台) の計画を作りました。確認するには: "
     "netlaro-cli apply {} --dry-run"},
    // apply's table: the status words (JSON keeps the English ones)
    {"ready", "準備完了"},
    {"refused", "拒否"},
    {"not found", "未検出"},
    {"conflict", "競合"},
    {"applied", "適用済み"},
    {"failed", "失敗"},
    {"not attempted", "未実行"},
    {", verified", "、確認済み"},
    {", not verified", "、未確認"},
    {"line {}", "{} 行目"},
    {"name", "名前"},
    {"ip", "IP"},
    {"mask", "マスク"},
    {"gateway", "ゲートウェイ"},
    {"(none)", "(なし)"},
    {"changes: ", "変更: "},
    {"marks: ", "マーク: "},
    // The marks' words, as the Notes column and the previews show them.
    {"ip-conflict", "IP重複"},
    {"host-ip", "PCのIP"},
    {"off-subnet", "サブネット外"},
    {"invalid-ip", "不正なIP"},
    {"no device with this MAC answered the search", "この MAC の機器は検索に応答しませんでした"},
    {"line {} sets the same device", "{} 行目が同じ機器を設定します"},
    {"line {} gives the same IP address", "{} 行目が同じ IP アドレスを指定します"},
    {"the device name of model {} cannot be changed", "機種 {} の機器名は変更できません"},
    {"device {} ({}) already uses {}", "機器 {} ({}) が {} を使用中です"},
    {"{} is an address of this PC", "{} はこの PC のアドレスです"},
    {"the device reported success but answers with other values: {}",
     "機器は設定完了を応答しましたが、異なる値を返しています: {}"},
    {"the device reported success but did not answer again",
     "機器は設定完了を応答しましたが、その後応答がありません"},
    // plan reader refusals
    {"line {}: a quote inside an unquoted field",
     "{} 行目: 引用符で囲まれていないフィールドに引用符があります"},
    {"line {}: text after a closing quote", "{} 行目: 閉じる引用符の後に文字があります"},
    {"line {}: a quoted field is not closed",
     "{} 行目: 引用符で囲まれたフィールドが閉じていません"},
    {"line {}: column {} should be '{}' but is missing; the header is mac,name,ip,mask,gateway",
     "{} 行目: {} 列目は '{}' のはずですが、ありません。1 行目は mac,name,ip,mask,gateway "
     "にしてください"},
    {"line {}: column {} should be '{}', not '{}'; the header is mac,name,ip,mask,gateway",
     "{} 行目: {} 列目は '{}' のはずですが、'{}' になっています。1 行目は "
     "mac,name,ip,mask,gateway にしてください"},
    {"line {}: column {} '{}' is one too many; the header is mac,name,ip,mask,gateway",
     "{} 行目: {} 列目の '{}' は余分です。1 行目は mac,name,ip,mask,gateway にしてください"},
    {"line {}: 5 fields expected, found {}",
     "{} 行目: フィールドは 5 個のはずですが、{} 個あります"},
    {"line {}: mac '{}' is not six pairs of hexadecimal digits",
     "{} 行目: mac '{}' が 16 進数 2 桁の 6 組ではありません"},
    {"line {}: the name must be at most 8 ASCII characters",
     "{} 行目: 名前は 8 文字以内の ASCII 文字にしてください"},
    {"line {}: {} '{}' is not four numbers 0 to 255 joined by dots",
     "{} 行目: {} '{}' が 0 から 255 の数 4 つをドットでつないだ形ではありません"},
    {"the plan cannot be read", "計画を読み込めません"},
    {"the plan is larger than {} MB; no plan is that long",
     "計画が {} MB を超えています。計画がこれほど大きいことはありません"},
    {"{}: no such file", "{}: ファイルがありません"},
    {"{} is a directory, not a plan", "{} はフォルダーです。計画ファイルを指定してください"},
    {"{} is a device, not a plan", "{} はデバイス ファイルです。計画ファイルを指定してください"},
    {"cannot read the plan {}", "計画 {} を読み込めません"},
    {"the plan is not UTF-8 text (UTF-16?); save the plan as UTF-8 CSV",
     "計画が UTF-8 テキストではありません (UTF-16?)。UTF-8 の CSV で保存してください"},
    {"the plan is empty; its first row must be mac,name,ip,mask,gateway",
     "計画が空です。1 行目は mac,name,ip,mask,gateway にしてください"},
    {"the plan has no rows", "計画に行がありません"},
    // set and apply: questions, progress, interruptions
    {" [y/N] ", " [y/N] "},
    {"Send these settings to the device?", "この設定を機器に送信しますか?"},
    {"Apply the {} ready rows?", "準備完了の {} 行を適用しますか?"},
    {"Searching: {} of {} GetNetworkInfo requests sent, {} devices so far",
     "検索中: GetNetworkInfo 要求 {} / {} 送信、これまでに {} 台"},
    {"; nothing was sent", "。何も送信していません"},
    {"; nothing was sent (add --force to send anyway)",
     "。何も送信していません (それでも送信するには --force)"},
    {"not confirmed; nothing was sent", "確認されませんでした。何も送信していません"},
    {"interrupted; nothing was sent", "中断しました。何も送信していません"},
    {"interrupted; finishing the exchange under way, then sending nothing more (Ctrl+C again "
     "ends at once)",
     "中断しました。実行中のやり取りを完了させ、それ以降は送信しません "
     "(もう一度 Ctrl+C ですぐに終了します)"},
    {"interrupted during the search; nothing was sent",
     "検索中に中断しました。何も送信していません"},
    {"interrupted; the exchange under way was finished, as said above",
     "中断しました。実行中のやり取りは上記のとおり完了させました"},
    {"interrupted; the row under way was finished, no more was sent",
     "中断しました。実行中の行は完了させ、それ以降は送信していません"},
    {"interrupted during the search that verifies; the rows applied are not verified",
     "確認の検索中に中断しました。適用した行は未確認です"},
    {"no device with MAC {} answered the search", "MAC {} の機器は検索に応答しませんでした"},
    {"warning: more than one device answered with MAC {}; taking the first, at {}",
     "警告: MAC {} で複数の機器が応答しました。最初の機器 ({}) を使います"},
    {"the device name of model {} cannot be changed; leave out --name",
     "機種 {} の機器名は変更できません。--name を外してください"},
    {"standard input is not a terminal, so nothing can be confirmed; add --yes to send without "
     "asking",
     "標準入力が端末ではないため、確認できません。確認せずに送信するには --yes を付けてください"},
    {"the device's {} \"{}\" is no address to keep; give {}",
     "機器の{} \"{}\" はそのまま使えるアドレスではありません。{} を指定してください"},
    {"IP address", "IPアドレス"},
    {"subnet mask", "サブネットマスク"},
    // marks
    {"note: ", "注意: "},
    {"devices with different MAC addresses report the same IP address; give each its own "
     "address (netlaro-cli set --mac ...)",
     "MAC アドレスの異なる機器が同じ IP アドレスを報告しています。それぞれに別のアドレスを"
     "設定してください (netlaro-cli set --mac ...)"},
    {"a device reports an address of this PC; give the device another address before reaching "
     "it",
     "機器がこの PC のアドレスを報告しています。通信する前に機器に別のアドレスを設定してください"},
    {"the device's address lies outside the network of the interface it answered on; it can be "
     "set from here, but other software reaches it only once it has an address on that network",
     "機器のアドレスが応答したインターフェースのネットワーク外です。ここから設定はできますが、"
     "他のソフトウェアが通信できるのはそのネットワークのアドレスを設定してからです"},
    {"the device reports an address that is not a dotted quad; set a valid one",
     "機器が正しくない形式のアドレスを報告しています。正しいアドレスを設定してください"},
    // search
    {"warning: the device table is full at {} devices; devices that answered after that are not "
     "listed",
     "警告: 機器の一覧が {} 台で満杯です。それ以降に応答した機器は表示されません"},
    {"{} {} is outside {} to {}; using {}", "{} {} は {} から {} の範囲外です。{} を使います"},
    {" (cannot create a UDP socket)", " (UDP ソケットを作成できません)"},
    {"binding port 80 needs root or CAP_NET_BIND_SERVICE",
     "ポート 80 へのバインドには root か CAP_NET_BIND_SERVICE が必要です"},
    {"port 80 is taken on {} by {}", "{} のポート 80 は {} が使用中です"},
    {"another program", "他のプログラム"},
    {"{} (process {})", "{} (プロセス {})"},
    {"cannot bind port 80 on {}", "{} のポート 80 にバインドできません"},
    {"warning: {}; replies to that address may be missed",
     "警告: {}。そのアドレスへの応答を受け取れないことがあります"},
    {"warning: no usable IPv4 interface; nothing will be sent",
     "警告: 使える IPv4 インターフェースがありません。何も送信しません"},
    // diagnose: the report's labels
    {"Interfaces", "インターフェース"},
    {"Datagrams", "データグラム"},
    {"Kernel (over the search)", "カーネル (検索中)"},
    {"Firewall", "ファイアウォール"},
    {"Hints", "ヒント"},
    {"Devices", "機器"},
    {"up", "有効"},
    {"down", "無効"},
    {", multicast", "、マルチキャスト可"},
    {", no multicast", "、マルチキャスト不可"},
    {"used", "使用"},
    {"not used: ", "未使用: "},
    {"socket ", "ソケット "},
    {", non-blocking ", "、ノンブロッキング "},
    {", multicast TTL ", "、マルチキャスト TTL "},
    {", bind ", "、バインド "},
    {", group join ", "、グループ参加 "},
    {"; requests sent ", "。要求送信 "},
    {", failed ", "、失敗 "},
    {" requests sent, ", " 件送信、"},
    {" received, ", " 件受信、"},
    {" accepted", " 件受理"},
    {"; refused: ", "。拒否: "},
    {"receive-queue drops: ", "受信キューでの破棄: "},
    {"reverse-path drops: ", "逆経路フィルタでの破棄: "},
    {"public profile active: ", "パブリック プロファイル有効: "},
    {"on for the active profile: ", "有効なプロファイルで有効: "},
    {"none", "なし"},
    {"unknown", "不明"},
    {"yes", "はい"},
    {"no", "いいえ"},
    // diagnose: the text report's words for the JSON's values
    {"ok", "成功"},
    {"loopback", "ループバック"},
    {"other-address-used", "同じインターフェースの別のアドレスを使用"},
    {"interface-limit", "インターフェース数の上限を超過"},
    {"not-listed", "検索の対象外"},
    {"not-a-reply", "応答ではない"},
    {"malformed", "形式が不正"},
    {"trailing-bytes", "末尾に余分なバイト"},
    {"function-key", "Function キーがない"},
    {"result-key", "Result キーがない"},
    {"return-key", "Return が不正"},
    {"other-function", "別の機能への応答"},
    {"not-success", "Success 以外"},
    {"missing-text", "項目が欠落"},
    {"text-too-long", "項目が長すぎる"},
    {"duplicate", "重複"},
    {"table-full", "一覧が満杯"},
    // diagnose: the hints' advice
    {"{} datagram was", "{} 個のデータグラムが"},
    {"{} datagrams were", "{} 個のデータグラムが"},
    {"no usable IPv4 interface: connect the PC to the devices' network and give it an address "
     "there",
     "使える IPv4 インターフェースがありません。PC を機器のネットワークにつなぎ、"
     "そのネットワークのアドレスを設定してください"},
    {"cannot bind port 80 on {}: permission denied; run as root, or give the program "
     "CAP_NET_BIND_SERVICE",
     "{} のポート 80 にバインドできません: 権限がありません。root で実行するか、"
     "プログラムに CAP_NET_BIND_SERVICE を与えてください"},
    {"{} {} is down, so the search cannot use it: connect its cable or bring it up",
     "{} {} は無効なため検索に使えません。ケーブルを接続するか有効にしてください"},
    {"{} sent {} requests and received nothing while other interfaces received replies: check "
     "its cable and VLAN; a device on another subnet behind it can answer only when this PC has a "
     "route to it and answers its ARP requests, which strict reverse-path filtering prevents",
     "{} は要求を {} 件送信しましたが、他のインターフェースが応答を受けている間に何も受信しません"
     "でした。ケーブルと VLAN を確認してください。別のサブネットの機器は、この PC にその機器への"
     "経路があり、機器の ARP 要求に応答できる場合にだけ応答できます (厳密な逆経路フィルタでは"
     "応答できません)"},
    {"{} refused as unreadable on {} ({}): a device answers in a form this tool does not read",
     "{} {} で読めない応答として拒否されました ({})。このツールが読めない形式で応答する機器が"
     "あります"},
    {"cannot bind port 80 on {}: the port is in use by {}; close it and search again",
     "{} のポート 80 にバインドできません: {} が使用中です。"
     "そのプログラムを閉じて再検索してください"},
    {"cannot bind port 80 on {}: {}", "{} のポート 80 にバインドできません: {}"},
    {"cannot create a UDP socket; nothing could be sent",
     "UDP ソケットを作成できません。何も送信できませんでした"},
    {"requests went out but nothing came back: check the PC's firewall, IGMP snooping on the "
     "switch, and that this is the devices' network",
     "要求は送信しましたが応答がありません。PC のファイアウォール、スイッチの IGMP "
     "スヌーピング、機器のネットワークにつないでいるかを確認してください"},
    {"{} dropped by reverse-path filtering on {}: replies from devices on another subnet are "
     "dropped by the kernel before any program sees them; set net.ipv4.conf.all.rp_filter and "
     "that interface's to 0, or to 2 (loose) with a route to the device's network",
     "{} {} の逆経路フィルタで破棄されました。別のサブネットの機器からの応答はプログラムに届く前に"
     "カーネルが破棄します。net.ipv4.conf.all.rp_filter とそのインターフェースの値を 0 に"
     "するか、機器のネットワークへの経路を設けて 2 (loose) にしてください"},
    {"{} lost because a receive queue was full (many devices answering at once); raise "
     "net.core.rmem_max, or search again: the next round often finds the rest",
     "{} 受信キューがいっぱいで失われました (多数の機器が同時に応答)。net.core.rmem_max を"
     "増やすか、再検索してください。次のラウンドで残りが見つかることがよくあります"},
    {"the active network profile is Public and the firewall is on for it: replies are likely "
     "blocked; make the network Private or allow UDP port 80 for this program",
     "有効なネットワーク プロファイルがパブリックで、ファイアウォールが有効です。"
     "応答が遮断されている可能性があります。ネットワークをプライベートにするか、"
     "このプログラムに UDP ポート 80 を許可してください"},
    // plans as spreadsheets write them
    {"line {}: the columns are separated by tabs; save the plan as CSV, with , or ; between the "
     "columns",
     "{} 行目: 列がタブで区切られています。列の区切りを , か ; にして CSV で保存してください"},
    {"line {}: the name '{}' holds a quote, a backslash or a control character, which a device "
     "name cannot",
     "{} 行目: 名前 '{}' に引用符、バックスラッシュ、制御文字のいずれかがあります。機器名には"
     "使えません"},
    {"--name '{}' has no {n}: all {} devices would get one name; add {n}, as CAM{n:02}",
     "--name '{}' に {n} がありません。{} 台すべてが同じ名前になります。CAM{n:02} のように "
     "{n} を加えてください"},
    {"{} is a directory; --output needs a file",
     "{} はフォルダーです。--output にはファイルを指定してください"},
    {"{} already exists; add --force to replace it",
     "{} はすでにあります。置き換えるには --force を付けてください"},
    {"nothing was searched", "検索はしていません"},
    // apply: unchanged rows, failures, the summary
    {"unchanged", "変更なし"},
    {"the device answered Failure: it did not take the settings",
     "機器が Failure を返しました。設定は反映されていません"},
    {"no answer on any interface: the device did not take the settings",
     "どのインターフェースでも応答がありません。設定は反映されていません"},
    {"applied, but the device answers with other values: {}",
     "適用しましたが、機器は別の値で応答しています: {}"},
    {"applied, but the device did not answer the search that verifies",
     "適用しましたが、確認の検索に機器が応答しませんでした"},
    {"{} {} (planned {})", "{} {} (計画では {})"},
    {"{} rows: ", "{} 行: "},
    {"{} ready", "準備完了 {}"},
    {"{} applied and verified", "適用・確認済み {}"},
    {"{} unchanged", "変更なし {}"},
    {"{} failed", "失敗 {}"},
    {"{} applied, not verified (--no-verify)", "適用済み・未確認 (--no-verify) {}"},
    {"{} refused", "拒否 {}"},
    {"{} not found", "未検出 {}"},
    {"{} in conflict", "競合 {}"},
    {"{} not attempted", "未実行 {}"},
    // addresses asked for by ARP; marks after a change
    {"{} and {}", "{} と {}"},
    {"{} and {} more", "{} ほか {} 件"},
    {"{} answers ARP from {}: another host uses it",
     "{} には {} が ARP で応答しました。別のホストが使用しています"},
    {"{} could not be probed by ARP: this PC has no address in that network; make sure no other "
     "host uses it",
     "{} は ARP で確認できませんでした (この PC はそのネットワークにアドレスを持っていません)。"
     "ほかのホストが使っていないことを確かめてください"},
    {"{} could not be probed by ARP: the system refused to ask (root or CAP_NET_ADMIN); make sure "
     "no other host uses it",
     "{} は ARP で確認できませんでした (システムが問い合わせを拒否しました。root か "
     "CAP_NET_ADMIN が必要です)。ほかのホストが使っていないことを確かめてください"},
    {"skipped: {}", "飛ばしました: {}"},
    {"{} at {} will be {}", "{} は {} で {} になります"},
    {"off-subnet after the change: the new address lies outside the network of the interface the "
     "device answers on; this PC can still find and set it, but other software reaches it only "
     "from its new network (addressing a device for the site's network is fine)",
     "変更後サブネット外: "
     "新しいアドレスは機器が応答したインターフェースのネットワークの外にあります。"
     "この PC からは引き続き検索・設定できますが、ほかのソフトウェアは新しいネットワークからしか"
     "到達できません (設置先のネットワークに合わせたアドレス設定なら問題ありません)"},
    {"warning: line {}: {}; sending anyway (--force)",
     "警告: {} 行目: {}。それでも送信します (--force)"},
    {"warning: {}; sending anyway (--force)", "警告: {}。それでも送信します (--force)"},
    {"after the change the device will be {}", "変更後、機器は {} になります"},
    {"after the change: ", "変更後: "},
    // --via: other machines through ssh.
    {"Site", "サイト"},
    {"site {} failed: {}", "サイト {} が失敗しました: {}"},
    {"site {}: {} devices", "サイト {}: 機器 {} 台"},
    {"the search cannot run here", "この PC では検索を実行できません"},
    {"--via takes an ssh destination, [user@]host or ssh://[user@]host[:port]",
     "--via には ssh の接続先 ([user@]host または ssh://[user@]host[:port]) を指定してください"},
    {"--via {} is given twice", "--via {} が 2 回指定されています"},
    {"--remote-command needs --via", "--remote-command には --via が必要です"},
});

std::string_view Translation(std::string_view english, text::UiLanguage language) {
  // Japanese is the one language with a table. Any other value of `language` skips the search and
  // gets the text back as it came, so a further language needs its own table and its own branch
  // here; until then its users read English.
  if (language == text::kJapanese) {
    // The binding is a reference to the table's entry, so nothing is copied while searching, and
    // what is returned below refers to the table and not to a temporary. The walk is linear, from
    // the first entry on, which needs no sorting: entries can stand grouped by topic, and a new
    // one can go into whichever group suits it.
    for (const auto& [key, japanese] : kJapanese) {
      // The first equal key wins. Were the same English entered twice, the later translation would
      // never be reached, so a text used in two places has to share one Japanese wording, or
      // differ in its English, as "none" and "(none)" do.
      if (key == english) {
        return japanese;
      }
    }
  }
  // Reached for English and also for a Japanese request whose text has no entry. A missing
  // translation is therefore no error: the message still appears, in English, with its holes
  // intact, so the filling below works on it in the same way.
  return english;
}

}  // namespace

// For texts without values. It looks for no holes, so a pattern passed here keeps them: "line {}"
// in Japanese comes back as "{} 行目", braces included. Texts that have holes belong to the overload
// that takes values.
std::string Localized(std::string_view english, text::UiLanguage language) {
  // The copy gives the caller a string of its own. Returning the view instead would tie an
  // untranslated result to the lifetime of the argument, which may be a temporary string.
  return std::string(Translation(english, language));
}

// Fills the holes by position: the first value goes into the first "{}", the second into the next,
// in whichever language was chosen. The holes carry no numbers, so a translation has to name its
// values in the order of the English; a Japanese sentence that wanted them the other way round
// would show them swapped. The values are inserted as given and are not looked up: a word such as
// "another program" stays English inside a Japanese sentence unless the caller localizes it first.
std::string Localized(std::string_view english, text::UiLanguage language,
                      std::initializer_list<std::string_view> values) {
  // The lookup has to come before the filling, since the keys contain the empty holes. The view
  // stays valid throughout the function: it refers to the table or to `english`, and the caller's
  // argument lives at least until the call returns.
  const std::string_view pattern = Translation(english, language);
  std::string text;
  // Walks the values in step with the holes. The list holds views, not copies of the characters,
  // which is enough here because they are read only during the call; a temporary string written
  // inside the braces of the call lives until that full expression ends.
  auto value = values.begin();
  // Index of the first pattern byte not yet handled: everything before it is already in `text` or
  // was a hole. It never passes the end of the pattern, because it moves only to just behind a
  // hole that was found.
  std::size_t start = 0;
  // Only the two characters "{}" side by side make a hole. Other braces are plain text, which the
  // messages about name patterns rely on: "--name '{}' has no {n}: all {} devices would get one
  // name; add {n}, as CAM{n:02}" with CAM and 12 fills two holes and keeps {n} and {n:02} as
  // written. A formatter such as std::format would take those as fields of its own. For "{} and {}
  // more" with A and 2, the holes are found at 0 and 7, and the result is "A and 2 more".
  for (std::size_t hole = pattern.find("{}"); hole != std::string_view::npos;
       hole = pattern.find("{}", start)) {
    // Copies the literal text between the last hole and this one. The second argument of substr is
    // a length, hence the subtraction. In "{} and {} more" the first pass copies nothing (0 to 0)
    // and the second copies the five characters of " and " (2 to 7).
    text += pattern.substr(start, hole - start);
    // Keeps the iterator from being read past the end when there are fewer values than holes. Such
    // a hole simply disappears from the result while the text around it stays: "{} and {}" with
    // the single value A gives "A and ". Values beyond the last hole are ignored, so a wrong count
    // raises no error in either direction.
    if (value != values.end()) {
      // The value goes into `text`, while the search goes on in `pattern`, so braces inside a
      // value are not taken for holes. A name pattern "A{}" quoted in an error message appears
      // just as the user typed it and uses up no further value.
      text += *value++;
    }
    // Steps over both characters of "{}". This has to happen even when no value was left, because
    // the loop searches again from `start`: left unchanged, it would find the same hole for ever.
    start = hole + 2;
  }
  // Adds what follows the last hole, or the whole pattern when it has none. With a pattern that
  // ends in a hole, such as "line {}", `start` equals the length, 7; substr allows that position
  // and gives an empty piece.
  return text + std::string(pattern.substr(start));
}

// Gives read access to the whole table, as pairs of English and Japanese in the order they are
// written above, without going through a lookup. The table itself is local to this source file, so
// this is how code elsewhere can walk it, for instance to compare the holes of each pair.
std::span<const CliTextTranslation> CliTextTranslations() {
  // The array converts to a span that refers to it, with no copy made. The table has static
  // storage, so the span and the entries it shows stay valid for the whole run of the program, and
  // the const element type keeps callers from changing them.
  return kJapanese;
}

}  // namespace netlaro::cli
