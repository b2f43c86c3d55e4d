// The words of the report documents in both languages, byte for byte: the
// titles, headings and status words each builder asks the message table
// for, in UTF-8 (what the documents carry) and in windows-1251.
#include "TextResources.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace
{
struct ReportText
{
    int id;
    const char* english;
    const char* russian;
};

// Every word the stop-order, activity, two-factor, inactive-users and
// loaded-profiles reports and their records print, as the documents must
// show it.
const ReportText kReportTexts[] = {
    {1001, "Client code", "Код клиента"},
    {1002, "User", "Пользователь"},
    {1003, "User ID", "Идентификатор пользователя"},
    {1012, "Firm code", "Код фирмы"},
    {1014, "Trading account", "Торговый счет"},
    {1015, "Instrument", "Инструмент"},
    {1024, "Status", "Статус"},
    {1028, " for the period&#xA;from %s till %s", " за период&#xA;с %s по %s"},
    {1038, "Organization name", "Наименование организации"},
    {1039, "Organization code", "Код организации"},
    {1064, "Quantity", "Количество"},
    {1065, "Type of order", "Тип"},
    {1069, "Transaction status", "Статус транзакции"},
    {1071, "Report on Mivo two - factor authentification system",
     "Отчет по параметрам двухфакторной аутентификации Mivo"},
    {1072, "Server password", "Пароль сервера"},
    {1073, "Code word", "Кодовое слово"},
    {1080, "Report on stop orders", "Отчет по стоп-заявкам"},
    {1081, "Stop order number", "Идентификатор стоп - заявки"},
    {1082, "Set time", "Время выставления стоп - заявки"},
    {1083, "Run time", "Время исполнения стоп - заявки"},
    {1084, "Cancel time", "Время снятия стоп - заявки"},
    {1085, "Expiry date", "Срок действия"},
    {1086, "Cancelled by", "ID пользователя, снявшего стоп-заявку"},
    {1087, "Extended status", "Расширенный статус"},
    {1088, "Placed", "Выставлена"},
    {1089, "Removed", "Отвергнута"},
    {1090, "Canceled", "Снята"},
    {1091, "Connected order was canceled", "Связанная заявка отвергнута"},
    {1092, "In process", "Выполняется"},
    {1093, "Connected order was removed", "Связанная заявка снята"},
    {1094, "Connected order was getted filled", "Связанная заявка исполнена"},
    {1095, "Did not pass the limit control", "Не прошла контроль лимитов"},
    {1096, "Activated by user", "Активирована пользователем"},
    {1097, "Canceled due to connected order", "Отвергнута из-за связанной заявки"},
    {1098, "Get the level", "Достигла уровня"},
    {1099, "Wait for activation", "Ждет активации"},
    {1100, "Wait for activation and getting the level", "Ждет активации и достижения уровня"},
    {1101, "Expired", "Просрочена"},
    {1102, "Stop order type", "Тип стоп - заявки"},
    {1103, "Stop - limit", "Стоп - лимит"},
    {1104, "Stop - price by other security", "Стоп - цена по другой бумаге"},
    {1105, "Stop - limit by order", "Стоп - лимит по заявке"},
    {1106, "Take - profit by order", "Тейк - профит по заявке"},
    {1107, "Take - profit and stop - limit", "Тейк - профит и стоп - лимит"},
    {1108, "Take - profit and stop - limit by order", "Тейк - профит и стоп - лимит по заявке"},
    {1109, "Take - profit", "Тейк - профит"},
    {1110, "With connected order", "Со связанной заявкой"},
    {1111, "Time of trade that getting filled the order", "Время сделки приведшей к срабатыванию"},
    {1112, "Number of trade in trading system", "Номер сделки в торговой системе"},
    {1113, "Stop order condition", "Условия стоп-заявки"},
    {1114, "Stop order price", "Стоп-цена"},
    {1116, "Stop order price", "Цена условия стоп-лимита"},
    {1117, "Offset", "Отступ"},
    {1118, "Spread", "Спред"},
    {1119, "Price", "Цена"},
    {1120, "Linked limit order", "Связанная лимитированная заявка"},
    {1122, "Order that got filled by condition", "Заявка, срабатывающая по условию"},
    {1123, "Direction of order", "Направление заявки"},
    {1124, "sell", "На продажу"},
    {1125, "buy", "На покупку"},
    {1126, "Order placed price", "Цена выставления заявки"},
    {1128, "Transaction was caceled due to cross - deal", "Транзакция отвергнута из-за кросс-сделки"},
    {1129, "Error of digital signature", "Ошибка электронной подписи"},
    {1130, "Transaction was removed by user", "Транзакция снята пользователем"},
    {1131, "Transaction was canceled by manager", "Транзакция отклонена менеджером"},
    {1132, "Received by Mivo Server", "Получено сервером Mivo"},
    {1133, "Executed by trading system successfully", "Успешно выполнена торговой системой"},
    {1134, "Connection failed with trading system", "Ошибка связи с торговой системой"},
    {1135, "Transaction did not pass the control by Mivo Server", "Транзакция не прошла проверку на сервере Mivo"},
    {1136, "Traiding system returned the error", "Торговая система вернула ошибку"},
    {1137, "Transaction received not completely", "Транзакция получена не полностью"},
    {1138, "Transaction did not pass the limit contol", "Транзакция не прошла контроль лимитов"},
    {1139, "Transaction was confirmed by manager", "Транзакция подтверждена менеджером"},
    {1140, "Transaction is not supported by Server", "Транзакция не поддерживается сервером"},
    {1141, "Transaction number", "Идентификатор транзакции"},
    {1142, "Comment of placed order", "Примечание к выставленной заявке"},
    {1170, "Report on Mivo two - factor authentication ", "Отчет о прохождении двухфакторной аутентификации "},
    {1171, "from %s to %s", " с %s по %s"},
    {1172, "Action Time", "Время события"},
    {1173, "Action", "Тип события"},
    {1174, "Two-factor authentication is using", "Использование двухфакторной аутентификации"},
    {1175, "User logon", "Подключение пользователя"},
    {1176, "User logout", "Отключение пользователя"},
    {1177, "Data base name", "Логин базы данных"},
    {1178, "Details", "Детали события"},
    {1181, "IpAddress", "IP-адрес"},
    {1182, "Report on users activities", "Отчет по активности пользователей"},
    {1183, "Time and day of trading", "Торговый день"},
    {1184, "Total minutes in day", "Общее количество минут за день"},
    {1185, "Total transactions in day", "Общее количество транзакций за день"},
    {1188, "Report on inactive users", "Отчет по неактивным пользователям"},
    {1189, "for %s from %s", "за %s дней с %s"},
    {1190, "Last activity date", "Дата последней активности"},
    {1200, "Set and expire time", "Время выставления и действия"},
    {1201, "Stop order condition", "Условие стоп-заявки"},
    {1202, "Order that set by condition", "Заявка, выставляемая по условию"},
    {1203, "Linked limit order", "Связанная заявка"},
    {1204, "Order that got filled", "Сделка, приведшая к срабатыванию"},
    {1205, "Direction of order", "Направление"},
    {1206, "Time", "Время"},
    {1207, "Run time", "Исполнена"},
    {1208, "Cancel time", "Снята"},
    {1209, "Number in TS", "Номер в ТС"},
    {1210, "Active from", "Активна с"},
    {1211, "Class", "Класс"},
    {1212, "Active till", "Активна по"},
    {1213, "Transaction ID", "ID транзакции"},
    {1214, "Cancelled by", "ID пользователя, cнявшего стоп-заявку"},
    {1223, "Report on profiles loaded ", "Отчет по загруженным профилям"},
    {1224, "Template: «by commission»", "Шаблон: «по комиссии»"},
    {1225, "Template: «by leverage»", "Шаблон: «по плечу»"},
    {1226, "Template: «by restrictions»", "Шаблон: «по ограничениям»"},
    {1227, "Complex financial instrument mask", "Маска СФИ"},
    {1228, "Action", "Действие"},
    {1229, "Install profile", "Установка профиля"},
    {1230, "Edit profile", "Изменение профиля"},
    {1231, "Delete profile", "Удаление профиля"},
    {1232, "Action initiator", "Инициатор действия"},
    {1233, "Initiator ID", "Идентификатор инициатора"},
    {1234, "Action date and time", "Дата и время действия"},
    {1235, "Loaded from file", "Загружено из файла"},
};

// The windows-1251 form of a UTF-8 text; the test fails when a character
// has none.
std::string ToWindows1251(const std::string& utf8)
{
    iconv_t cd = iconv_open("CP1251", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
    {
        ADD_FAILURE() << "no windows-1251 converter";
        return std::string();
    }
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* to = out.data();
    std::size_t outLeft = out.size();
    EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), static_cast<std::size_t>(-1)) << utf8;
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(VanmoorReportTexts, EveryReportWordInBothLanguagesAndTables)
{
    for (const ReportText& t : kReportTexts)
    {
        SCOPED_TRACE("id " + std::to_string(t.id));
        EXPECT_EQ(LoadResourseString(t.id, LANG_ENGLISH, true), t.english);
        EXPECT_EQ(LoadResourseString(t.id, LANG_RUSSIAN, true), t.russian);
        EXPECT_EQ(LoadResourseString(t.id, LANG_ENGLISH, false), ToWindows1251(t.english));
        EXPECT_EQ(LoadResourseString(t.id, LANG_RUSSIAN, false), ToWindows1251(t.russian));
    }
}
} // namespace
