<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="uk_UA">
<context>
    <name>AboutBox</name>
    <message>
        <source>Ostrivan %1 (%2)
An inventory of cars: brands, models and cars.

Licence: MIT

Built on:
%3</source>
        <translation>Ostrivan %1 (%2)
Облік автомобілів: марки, моделі й автомобілі.

Ліцензія: MIT

Збудовано на:
%3</translation>
    </message>
    <message>
        <source>About Ostrivan</source>
        <translation>Про Ostrivan</translation>
    </message>
</context>
<context>
    <name>AddCarDialog</name>
    <message>
        <source>Add car</source>
        <translation>Додати автомобіль</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Марка:</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>Мод&amp;ель:</translation>
    </message>
    <message>
        <source>Prod. &amp;year:</source>
        <translation>&amp;Рік випуску:</translation>
    </message>
    <message>
        <source>&amp;Plate no.:</source>
        <translation>&amp;Номер:</translation>
    </message>
</context>
<context>
    <name>AddCarModelDialog</name>
    <message>
        <source>Add car model</source>
        <translation>Додати модель</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Марка:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Назва:</translation>
    </message>
    <message>
        <source>&amp;Door count:</source>
        <translation>&amp;Дверей:</translation>
    </message>
</context>
<context>
    <name>CarDeletion</name>
    <message>
        <source>Are you sure you want to delete this car?</source>
        <translation>Справді видалити цей автомобіль?</translation>
    </message>
    <message>
        <source>Delete car</source>
        <translation>Видалити автомобіль</translation>
    </message>
</context>
<context>
    <name>CarInfoDialog</name>
    <message>
        <source>Car Info</source>
        <translation>Відомості про автомобіль</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>&amp;Brand:</source>
        <translation>&amp;Марка:</translation>
    </message>
    <message>
        <source>&amp;Model:</source>
        <translation>Мод&amp;ель:</translation>
    </message>
    <message>
        <source>Prod. &amp;year:</source>
        <translation>&amp;Рік випуску:</translation>
    </message>
    <message>
        <source>&amp;Plate no.:</source>
        <translation>&amp;Номер:</translation>
    </message>
    <message>
        <source>&amp;Door count:</source>
        <translation>&amp;Дверей:</translation>
    </message>
    <message>
        <source>&amp;Engine:</source>
        <translation>Дви&amp;гун:</translation>
    </message>
    <message>
        <source>&amp;Litrage:</source>
        <translation>О&amp;б’єм:</translation>
    </message>
    <message>
        <source>Po&amp;wer:</source>
        <translation>&amp;Потужність:</translation>
    </message>
</context>
<context>
    <name>CarListPrinter</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Сторінка %1 з %2</translation>
    </message>
    <message>
        <source>Print…</source>
        <translation>Друк…</translation>
    </message>
</context>
<context>
    <name>CsvTable</name>
    <message>
        <source>line %1: %2</source>
        <translation>рядок %1: %2</translation>
    </message>
    <message>
        <source>… and %1 more</source>
        <translation>… і ще %1</translation>
    </message>
    <message>
        <source>%1 of %2 rows was not taken:</source>
        <translation>Не взято рядків: %1 з %2:</translation>
    </message>
    <message>
        <source>%1 of %2 rows were not taken:</source>
        <translation>Не взято рядків: %1 з %2:</translation>
    </message>
    <message>
        <source>%1 of %2 rows has a number guessed:</source>
        <translation>Рядків з вгаданим числом: %1 з %2:</translation>
    </message>
    <message>
        <source>%1 of %2 rows have a number guessed:</source>
        <translation>Рядків з вгаданим числом: %1 з %2:</translation>
    </message>
    <message>
        <source>the table holds no cars, only its header</source>
        <translation>у таблиці немає автомобілів, лише заголовок</translation>
    </message>
</context>
<context>
    <name>DisplayName</name>
    <message>
        <source>Untitled</source>
        <translation>Без назви</translation>
    </message>
</context>
<context>
    <name>EditDialog</name>
    <message>
        <source>The change could not be made</source>
        <translation>Не вдалося внести зміну</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Помилка</translation>
    </message>
</context>
<context>
    <name>EditSteps</name>
    <message>
        <source>add model</source>
        <translation>додавання моделі</translation>
    </message>
    <message>
        <source>add car</source>
        <translation>додавання автомобіля</translation>
    </message>
    <message>
        <source>delete car</source>
        <translation>видалення автомобіля</translation>
    </message>
    <message>
        <source>change car</source>
        <translation>зміну автомобіля</translation>
    </message>
</context>
<context>
    <name>FailureReport</name>
    <message>
        <source>There is not enough memory.</source>
        <translation>Бракує пам’яті.</translation>
    </message>
    <message>
        <source>An unexpected error occurred.</source>
        <translation>Сталася неочікувана помилка.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Помилка</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>Find</source>
        <translation>Пошук</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистити</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>%1 of %2 cars</source>
        <translation>Автомобілів: %1 з %2</translation>
    </message>
</context>
<context>
    <name>InventoryDocument</name>
    <message>
        <source>%1 — server %2</source>
        <translation>%1 — сервер %2</translation>
    </message>
    <message>
        <source>%1 — server %2 (revision %3)</source>
        <translation>%1 — сервер %2 (ревізія %3)</translation>
    </message>
</context>
<context>
    <name>LockWaitWindow</name>
    <message>
        <source>Waiting for %1 to finish with “%2”…</source>
        <translation>Очікування, поки %1 завершить роботу з «%2»…</translation>
    </message>
</context>
<context>
    <name>MainDialog</name>
    <message>
        <source>Cars</source>
        <translation>Автомобілі</translation>
    </message>
    <message>
        <source>&amp;Add car</source>
        <translation>&amp;Новий автомобіль</translation>
    </message>
    <message>
        <source>Add &amp;model</source>
        <translation>Нова &amp;модель</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Створити</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Відкрити</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Зберегти</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Зберегти як</translation>
    </message>
    <message>
        <source>Failed to load database</source>
        <translation>Не вдалося завантажити базу даних</translation>
    </message>
    <message>
        <source>File already exists. Do you want to overwrite it?</source>
        <translation>Файл уже існує. Перезаписати його?</translation>
    </message>
    <message>
        <source>File already exists</source>
        <translation>Файл уже існує</translation>
    </message>
    <message>
        <source>Failed to save database</source>
        <translation>Не вдалося зберегти базу даних</translation>
    </message>
    <message>
        <source>“%1” has been changed by another program since it was opened or saved. Do you want to overwrite it?</source>
        <translation>«%1» змінила інша програма після того, як його було відкрито або збережено. Перезаписати його?</translation>
    </message>
    <message>
        <source>File changed</source>
        <translation>Файл змінено</translation>
    </message>
    <message>
        <source>Details…</source>
        <translation>Подробиці…</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Видалити</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Копіювати</translation>
    </message>
    <message>
        <source>About Ostrivan</source>
        <translation>Про Ostrivan</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Повторити</translation>
    </message>
    <message>
        <source>The change could not be undone</source>
        <translation>Не вдалося скасувати зміну</translation>
    </message>
    <message>
        <source>The change could not be redone</source>
        <translation>Не вдалося повторити зміну</translation>
    </message>
    <message>
        <source>Do you want to save the changes to %1?</source>
        <translation>Зберегти зміни до «%1»?</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Скасувати %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Повторити %1</translation>
    </message>
    <message>
        <source>Export as PDF…</source>
        <translation>Експортувати як PDF…</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)|*.pdf|</source>
        <translation>Файли PDF (*.pdf)|*.pdf|</translation>
    </message>
    <message>
        <source>Failed to export PDF</source>
        <translation>Не вдалося експортувати PDF</translation>
    </message>
    <message>
        <source>Open from Server…</source>
        <translation>Відкрити із сервера…</translation>
    </message>
    <message>
        <source>Save to Server…</source>
        <translation>Зберегти на сервері…</translation>
    </message>
    <message>
        <source>Reloading replaces your unsaved changes to %1 with the server’s inventory. Reload anyway?</source>
        <translation>Перезавантаження замінить ваші незбережені зміни в %1 інвентарем із сервера. Перезавантажити все одно?</translation>
    </message>
</context>
<context>
    <name>PasswordPrompt</name>
    <message>
        <source>Password for this connection:</source>
        <translation>Пароль для цього з’єднання:</translation>
    </message>
</context>
<context>
    <name>PrintPreviewDialog</name>
    <message>
        <source>Print preview of %1</source>
        <translation>Попередній перегляд друку: %1</translation>
    </message>
    <message>
        <source>First</source>
        <translation>Перша</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Попередня</translation>
    </message>
    <message>
        <source>Page</source>
        <translation>Сторінка</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Наступна</translation>
    </message>
    <message>
        <source>Last</source>
        <translation>Остання</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>За шириною</translation>
    </message>
    <message>
        <source>Fit page</source>
        <translation>Уся сторінка</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрити</translation>
    </message>
    <message>
        <source>of %1</source>
        <translation>з %1</translation>
    </message>
    <message>
        <source>Failed to print</source>
        <translation>Не вдалося надрукувати</translation>
    </message>
    <message>
        <source>The printer %1 did not take the job.</source>
        <translation>Принтер %1 не прийняв завдання.</translation>
    </message>
    <message>
        <source>Pages</source>
        <translation>Сторінки</translation>
    </message>
</context>
<context>
    <name>ServerConflictQuestion</name>
    <message>
        <source>%1 was removed from the server since you opened or saved it.</source>
        <translation>%1 видалено із сервера відтоді, як ви його відкрили чи зберегли.</translation>
    </message>
    <message>
        <source>%1 is already on the server: revision %2, pushed by %3 at %4.</source>
        <translation>%1 уже є на сервері: ревізія %2, надіслав %3 о %4.</translation>
    </message>
    <message>
        <source>Revision %1 of %2 was pushed by %3 at %4, since you opened or saved it.</source>
        <translation>Ревізію %1 інвентаря %2 надіслав %3 о %4, відколи ви його відкрили чи зберегли.</translation>
    </message>
    <message>
        <source>Inventory changed on the server</source>
        <translation>Інвентар на сервері змінено</translation>
    </message>
    <message>
        <source>Nothing was saved.</source>
        <translation>Нічого не збережено.</translation>
    </message>
    <message>
        <source>Save your inventory as a file, replace theirs with yours, or cancel?</source>
        <translation>Зберегти ваш інвентар у файл, замінити їхній вашим чи скасувати?</translation>
    </message>
    <message>
        <source>Save as &amp;File…</source>
        <translation>Зберегти у &amp;файл…</translation>
    </message>
    <message>
        <source>&amp;Replace Theirs</source>
        <translation>&amp;Замінити їхній</translation>
    </message>
</context>
<context>
    <name>ServerInventories</name>
    <message>
        <source>Reading the server’s inventories…</source>
        <translation>Читання інвентарів сервера…</translation>
    </message>
    <message>
        <source>Opening %1 from the server…</source>
        <translation>Відкриття %1 із сервера…</translation>
    </message>
    <message>
        <source>Saving %1 to the server…</source>
        <translation>Збереження %1 на сервері…</translation>
    </message>
</context>
<context>
    <name>ServerInventoryDialog</name>
    <message>
        <source>Open from Server</source>
        <translation>Відкрити із сервера</translation>
    </message>
    <message>
        <source>Save to Server</source>
        <translation>Зберегти на сервері</translation>
    </message>
    <message>
        <source>service=NAME or host=… dbname=… user=…</source>
        <translation>service=НАЗВА або host=… dbname=… user=…</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Сервер</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;З’єднати</translation>
    </message>
    <message>
        <source>Inventories</source>
        <translation>Інвентарі</translation>
    </message>
    <message>
        <source>Inventory</source>
        <translation>Інвентар</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>Ревізія</translation>
    </message>
    <message>
        <source>Pushed at</source>
        <translation>Надіслано</translation>
    </message>
    <message>
        <source>By</source>
        <translation>Ким</translation>
    </message>
    <message>
        <source>Cars</source>
        <translation>Автомобілі</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Відкрити</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Зберегти</translation>
    </message>
    <message>
        <source>Ser&amp;ver:</source>
        <translation>Сер&amp;вер:</translation>
    </message>
    <message>
        <source>&amp;Name:</source>
        <translation>&amp;Назва:</translation>
    </message>
    <message>
        <source>Failed to read the server’s inventories</source>
        <translation>Не вдалося прочитати інвентарі сервера</translation>
    </message>
</context>
<context>
    <name>ServerNoticeBar</name>
    <message>
        <source>&amp;Reload</source>
        <translation>&amp;Перезавантажити</translation>
    </message>
    <message>
        <source>Revision %1 was pushed by %2 at %3.</source>
        <translation>Ревізію %1 надіслав %2 о %3.</translation>
    </message>
    <message>
        <source>The connection to the server is lost; trying again. %1</source>
        <translation>З’єднання із сервером втрачено; повторна спроба. %1</translation>
    </message>
</context>
<context>
    <name>ServerWork</name>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
    <message>
        <source>Cancelling…</source>
        <translation>Скасування…</translation>
    </message>
</context>
<context>
    <name>SharedTexts</name>
    <message>
        <source>ID</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Brand</source>
        <translation>Марка</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Модель</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Рік</translation>
    </message>
    <message>
        <source>Plate no.</source>
        <translation>Номер</translation>
    </message>
    <message>
        <source>Please fill in all required fields</source>
        <translation>Заповніть усі обов’язкові поля</translation>
    </message>
    <message>
        <source>A car with this plate number already exists</source>
        <translation>Автомобіль із таким номером уже є</translation>
    </message>
    <message>
        <source>A model with this name already exists</source>
        <translation>Модель із такою назвою вже є</translation>
    </message>
    <message>
        <source>Inventory data files</source>
        <translation>Файли обліку</translation>
    </message>
    <message>
        <source>JSON inventory</source>
        <translation>Облік у JSON</translation>
    </message>
    <message>
        <source>SQLite inventory</source>
        <translation>Облік у SQLite</translation>
    </message>
    <message>
        <source>CSV table</source>
        <translation>Таблиця CSV</translation>
    </message>
    <message>
        <source>another program</source>
        <translation>інша програма</translation>
    </message>
</context>
<context>
    <name>TemplateDialog</name>
    <message>
        <source>OK</source>
        <translation>Гаразд</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Скасувати</translation>
    </message>
</context>
</TS>
