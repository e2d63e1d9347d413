/*
 * Picks the update screen's texts for a language, from tables compiled into the program. A
 * language is a number from 1 to 20, and a row's place in the table array is its number, so the
 * order of rows is part of the contract with whoever passes or stores an index. A request goes
 * through one lookup, which turns 0 into the number for the system language, replaces a number
 * outside the range with English and returns the row. The dictionary form uses that same lookup
 * and then pairs the row with the keys by position, so each row must list its texts in key order.
 * The tables are constant, so calls share no changing state and need no order among themselves.
 */
#include "hotupdate/UpdateTexts.h"

namespace HotUpdate {

namespace {

using Table = std::array<std::string_view, UpdateTexts::kKeyCount>;

// Index 1 to 20; Arabic is stored shaped and in visual order, since labels draw left to right
// without shaping.
constexpr std::array<Table, 20> kTables = {{
    // 1 English
    {{"Maintenance break. Please wait...", "Please check your internet connection.",
      "Please update game client to the latest version.", "Tap to download the latest version",
      "Checking game version", "Updating...", "Prepare to update...",
      "Update complete. Launching game.", "Initializing..."}},
    // 2 Simplified Chinese
    {{"维护中，请等待", "请检查网络连接", "请更新游戏至最新版本", "点击下载最新版本",
      "检查版本中...", "游戏更新中...", "请稍等...", "更新完成，启动游戏中", "正在初始化..."}},
    // 3 Traditional Chinese
    {{"維護中，請稍候", "請檢查您的網路連線", "請更新遊戲至最新版本", "請點擊下載最新版本",
      "正在確認遊戲版本...", "遊戲更新中...", "準備更新...", "更新完成，正在啟動遊戲",
      "正在初始化..."}},
    // 4 Japanese
    {{"メンテナンス中です。しばらくお待ちください...", "インターネット接続をご確認ください。",
      "ゲームクライアントを最新バージョンにアップデートしてください",
      "タップして最新バージョンをダウンロード", "ゲームバージョンを確認中", "アップデート中...",
      "アップデートを準備中...", "アップデート完了。ゲームを起動します。", "初期化中..."}},
    // 5 Korean
    {{"점검 중. 잠시 기다리세요...", "인터넷 연결을 확인하세요",
      "게임 클라이언트를 최신 버전으로 업데이트하세요", "탭하여 최신 버전 다운로드",
      "게임 버전 확인 중", "업데이트 중...", "업데이트 준비...", "업데이트 완료. 게임 시작 중.",
      "초기화 중..."}},
    // 6 Spanish, formal address
    {{"Pausa por mantenimiento Por favor espera...", "Comprueba tu conexión a Internet.",
      "Actualiza el cliente del juego a la última versión.",
      "Pulse para descargar la última versión", "Comprobando la versión del juego",
      "Actualizando...", "Prepárese para actualizar...",
      "Actualización completa. Iniciando el juego.", "Iniciando..."}},
    // 7 Spanish, familiar address
    {{"Interrupción por mantenimiento. Espera...", "Comprueba tu conexión a internet.",
      "Actualiza el cliente del juego a la última versión.",
      "Pulsa para descargar la última versión", "Comprobando versión del juego", "Actualizando...",
      "Prepárate para actualizar...", "Actualización completada. Abriendo el juego.",
      "Iniciando…"}},
    // 8 Arabic
    {{"ﺭﺎﻈﺘﻧﻻﺍ ﻰﺟﺮُﻳ ،ﺔﻧﺎﻴﺼﻠﻟ ﺓﺮﻴﺼﻗ ﺔﺣﺍﺮﺘﺳﺍ", "ﺖﻧﺮﺘﻧﻹﺎﺑ ﻝﺎﺼﺗﻻﺍ ﻦﻣ ﻖﻘﺤﺘﻟﺍ ﻰﺟﺮُﻳ",
      "ﺭﺍﺪﺻﺇ ﺮﺧﺁ ﻰﻟﺇ ﺔﺒﻌﻠﻟﺍ ﺚﻳﺪﺤﺗ ﻰﺟﺮُﻳ", "ﺭﺍﺪﺻﺇ ﺙﺪﺣﺃ ﻞﻳﺰﻨﺘﻟ ﺮﻘﻧﺍ", "ﺔﺒﻌﻠﻟﺍ ﺭﺍﺪﺻﺇ ﺺﺤﻓ",
      "...ﺚﻳﺪﺤﺘﻟﺍ ٍﺭﺎﺟ", "...ﺚﻳﺪﺤﺘﻠﻟ ﺮﻴﻀﺤﺘﻟﺍ ﻥﻵﺍ ﻢﺘﻳ", "ﺔﺒﻌﻠﻟﺍ ﺀﺪﺑ ﻱﺭﺎﺟ ،ﺚﻳﺪﺤﺘﻟﺍ ﻞﻤﺘﻛﺍ",
      "...ﺀﺪﺒﻟﺍ ﻱﺭﺎﺟ"}},
    // 9 Portuguese, European forms
    {{"Pausa para manutenção. Por favor, aguarde...",
      "Por favor, verifique a sua ligação à internet.",
      "Por favor, atualize o cliente do jogo para a versão mais recente.",
      "Toque para descarregar a versão mais recente", "A verificar a versão do jogo",
      "A atualizar...", "A preparar para atualizar...", "Atualização concluída. A abrir o jogo.",
      "A entrar..."}},
    // 10 Portuguese, Brazilian forms
    {{"Pausa para manutenção. Por favor, aguarde...", "Verifique sua conexão à Internet",
      "Atualize o cliente do jogo para a versão mais recente",
      "Toque para baixar a versão mais recente", "Verificando a versão do jogo", "Atualizando...",
      "Preparando para atualizar...", "Atualização concluída. Iniciando o jogo", "Iniciando..."}},
    // 11 Turkish
    {{"Bakım arası. Lütfen bekleyiniz...", "Lütfen İnternet bağlantınızı kontrol edin.",
      "Lütfen oyun istemcinizi en son sürüme güncelleyin", "En son sürümü indirmek için dokunun",
      "Oyun sürümü kontrol ediliyor", "Güncelleniyor...", "Güncellemeye hazırlanıyor...",
      "Güncelleme tamamlandı. Oyun başlatılıyor", "Başlatılıyor..."}},
    // 12 Vietnamese
    {{"Tạm nghỉ bảo trì. Vui lòng đợi...", "Vui lòng kiểm tra kết nối Internet của bạn.",
      "Vui lòng cập nhật máy khách trò chơi lên phiên bản mới nhất.",
      "Chạm để tải về phiên bản mới nhất", "Đang kiểm tra phiên bản trò chơi", "Đang cập nhật...",
      "Chuẩn bị cập nhật...", "Cập nhật hoàn tất. Đang khởi chạy trò chơi.", "Đang khởi chạy..."}},
    // 13 German
    {{"Wartungspause. Bitte warten...", "Bitte überprüfe deine Internetverbindung.",
      "Bitte aktualisiere das Spiel auf die neuste Version.",
      "Hier klicken, um die aktuelle Version herunterzuladen.", "Spielversion wird überprüft",
      "Wird aktualisiert...", "Vorbereiten zum Aktualisieren...",
      "Aktualisierung abgeschlossen. Das Spiel wird gestartet.", "Spiel wird gestartet…"}},
    // 14 Thai
    {{"พักเพื่อซ่อมบำรุง โปรดรอ...", "กรุณาตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ",
      "กรุณาอัปเดตไคลเอนต์เกมเป็นเวอร์ชั่นล่าสุด", "แตะเพื่อดาวน์โหลดเวอร์ชั่นล่าสุด", "กำลังตรวจสอบเวอร์ชั่นเกม",
      "กำลังอัปเดต...", "เตรียมการอัปเดต...", "อัปเดตเรียบร้อยแล้ว กำลังเปิดเกม", "กำลังเริ่มต้น..."}},
    // 15 French
    {{"Maintenance en cours. Veuillez patienter...", "Veuillez vérifier votre connexion Internet.",
      "Veuillez installer la dernière mise à jour.", "Touchez pour télécharger la dernière version",
      "Vérification de la version du jeu", "Mise à jour…", "Préparation de la mise à jour…",
      "Mise à jour terminée. Lancement du jeu.", "Initialisation…"}},
    // 16 Russian
    {{"Техобслуживание. Пожалуйста, подождите.", "Проверьте подключение к Интернету.",
      "Обновите клиент игры до последней версии.", "Нажмите для загрузки последней версии",
      "Проверка версии игры", "Обновление…", "Подготовка к обновлению…",
      "Обновление завершено. Запускаем игру.", "Инициализация…"}},
    // 17 Italian
    {{"Manutenzione in corso, attendi...", "Controlla la tua connessione a Internet.",
      "Aggiorna il client di gioco alla versione più recente.",
      "Tocca per scaricare l'ultima versione", "Verifica della versione del gioco in corso",
      "Aggiornamento in corso...", "Preparazione all'aggiornamento…",
      "Aggiornamento completato. Avvio del gioco in corso.", "Inizializzazione in corso..."}},
    // 18 Indonesian
    {{"waktu maintenance, mohon tunggu", "Mohon cek koneksi internet anda",
      "Mohon update game client ke versi terbaru", "Tap untuk mengunduh versi terbaru",
      "Mengecek versi game", "Mengupdate…", "Bersiap untuk update…",
      "Update selesai, menjalankan game.", "Menginisialisasi..."}},
    // 19 Malay
    {{"Masa penyelenggaraan, sila tunggu...", "Sila periksa sambungan internet anda.",
      "Sila kemas kini versi permainan anda ke versi terkini.",
      "Ketik untuk memuat turun versi terkini", "Menyemak versi permainan", "Mengemaskini...",
      "Bersedia untuk mengemaskini...", "Kemaskini siap, memulakan permainan.", "Memulakan..."}},
    // 20 Polish
    {{"Przerwa techniczna. Proszę czekać...", "Sprawdź połączenie z Internetem.",
      "Zaktualizuj klienta gry do najnowszej wersji.", "Tapnij aby ściągnąć najnowszą wersję",
      "Sprawdzanie wersji gry", "Aktualizowanie...", "Przygotowywanie do aktualizacji...",
      "Aktualizacja ukończona. Włączanie gry.", "Inicjowanie..."}},
}};

}  // namespace

// Gives the table number, counted from 1, for a system language. The result is within 1 to 20 for
// every input, because languages without a case fall to the default, so texts can use it directly.
std::int32_t UpdateTexts::indexForSystemLanguage(engine::SystemLanguage language) {
  using L = engine::SystemLanguage;
  // Each number returned here must match the position of that language's row in kTables, and the
  // compiler does not check this. A row inserted in the middle would shift every later language to
  // its neighbour's texts, so a new language belongs at the end, with the array size raised to
  // match. A size larger than the number of rows written would compile and leave rows of empty
  // texts that still pass the range check in texts.
  switch (language) {
    case L::English:
      return 1;
    // Chinese reported without a script shares the simplified texts; only an explicit
    // ChineseTraditional selects row 3.
    case L::Chinese:
    case L::ChineseSimplified:
      return 2;
    case L::ChineseTraditional:
      return 3;
    case L::Japanese:
      return 4;
    case L::Korean:
      // One system value stands for Spanish as a whole, so this picks the formal texts. The
      // familiar ones in row 7 are reached only when a caller passes 7.
      return 5;
    case L::Spanish:
      return 6;
    case L::Arabic:
      return 8;
    // Likewise, the system value does not tell the regional forms apart: it leads to the European
    // texts, and row 10 needs an explicit index.
    case L::Portuguese:
      return 9;
    case L::Turkish:
      return 11;
    case L::Vietnamese:
      return 12;
    case L::German:
      return 13;
    case L::Thai:
      return 14;
    case L::French:
      return 15;
    case L::Russian:
      return 16;
    case L::Italian:
      return 17;
    case L::Indonesian:
      return 18;
    case L::Polish:
      return 20;
    default:
      return 1;  // Malay among them: its texts are reached only by index 19
  }
}

// Returns a reference to a row of the constant tables, so nothing is copied and the reference
// stays valid while the program runs. An index other than 0 that is in range wins over the system
// language.
const Table& UpdateTexts::texts(std::int32_t index, engine::SystemLanguage system) {
  // Zero must be resolved before the range check below, which would otherwise turn it into 1 and
  // show English whatever the system language is.
  if (index == 0) index = indexForSystemLanguage(system);
  // Negative numbers and numbers past the last row, such as -3 or 21, become English instead of
  // reading outside the array. The size is cast to a signed type so that the comparison with index
  // stays signed.
  if (index < 1 || index > static_cast<std::int32_t>(kTables.size())) index = 1;
  // Numbers start at 1 and the array at 0: index 0 on a German system becomes 13 above and reads
  // kTables[12].
  return kTables[static_cast<std::size_t>(index - 1)];
}

// Builds a new map on each call, with its own copies of the strings, so the caller may change it
// without affecting the tables.
std::map<std::string, std::string> UpdateTexts::dictionary(std::int32_t index,
                                                           engine::SystemLanguage system) {
  // Going through texts gives this form the same handling of 0 and out-of-range numbers.
  const Table& table = texts(index, system);
  std::map<std::string, std::string> dic;
  // Key and text are matched by position alone: with index 1, kKeys[5] gets "Updating...".
  // Reordering the keys means reordering every row too. The loop runs to the length of kKeys,
  // which must not exceed the row's kKeyCount entries. If a key occurred twice, emplace would keep
  // the first text.
  for (std::size_t i = 0; i < kKeys.size(); ++i) dic.emplace(kKeys[i], table[i]);
  return dic;
}

}  // namespace HotUpdate
