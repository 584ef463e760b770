<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>Dialogs</name>
    <message>
        <source>Выберите базу приборов</source>
        <translation>Choose the tracker database</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>File %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TPeliconForm</name>
    <message>
        <source>Установка параметров GSM 1.6</source>
        <translation>GSM Settings 1.6</translation>
    </message>
    <message>
        <source>Серийный номер прибора</source>
        <translation>Tracker serial number</translation>
    </message>
    <message>
        <source>Настройки  GSM/GPRS</source>
        <translation>GSM/GPRS</translation>
    </message>
    <message>
        <source>Номер телефона</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>PIN - код </source>
        <translation>PIN code </translation>
    </message>
    <message>
        <source>Оператор</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>МТС</source>
        <translation>MTS</translation>
    </message>
    <message>
        <source>Билайн</source>
        <translation>Beeline</translation>
    </message>
    <message>
        <source>Мегафон</source>
        <translation>MegaFon</translation>
    </message>
    <message>
        <source>Другой</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Настройки GPRS</source>
        <translation>GPRS settings</translation>
    </message>
    <message>
        <source>Точка доступа (APN)</source>
        <translation>Access point (APN)</translation>
    </message>
    <message>
        <source>Имя пользователя (User)</source>
        <translation>User name (User)</translation>
    </message>
    <message>
        <source>Пароль (Password)</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Настройки GPRS и USSD можно выбирать из уже предустановленных путём выбора поля &quot;Оператор&quot;</source>
        <translation>GPRS and USSD settings can be taken from the presets by choosing an &quot;Operator&quot;</translation>
    </message>
    <message>
        <source>Внимание! Неправильно введённый PIN - код приведёт к блокировке сим-карты!</source>
        <translation>Warning! A wrong PIN code will block the SIM card!</translation>
    </message>
    <message>
        <source>Настройки входов</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Вх</source>
        <translation>In</translation>
    </message>
    <message>
        <source>Состояние срабатывания</source>
        <translation>Trigger state</translation>
    </message>
    <message>
        <source>Отсылать по</source>
        <translation>Send by</translation>
    </message>
    <message>
        <source>Масса (-)</source>
        <translation>Ground (-)</translation>
    </message>
    <message>
        <source>Питание (+)</source>
        <translation>Power (+)</translation>
    </message>
    <message>
        <source>Период опроса аналоговых входов, с</source>
        <translation>Analog input polling period, s</translation>
    </message>
    <message>
        <source>Период записи показаний счётчиков, с</source>
        <translation>Counter recording period, s</translation>
    </message>
    <message>
        <source>Использовать цифровые входы как:</source>
        <translation>Use the digital inputs as:</translation>
    </message>
    <message>
        <source>Входы:       Первый        Второй</source>
        <translation>Inputs:         First         Second</translation>
    </message>
    <message>
        <source>Обычный вход</source>
        <translation>Ordinary input</translation>
    </message>
    <message>
        <source>Накопительный счётчик</source>
        <translation>Cumulative counter</translation>
    </message>
    <message>
        <source>Периодический счётчик</source>
        <translation>Periodic counter</translation>
    </message>
    <message>
        <source>Настройки сервера</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Необходимо ввести IP-адрес и порт того сервера, на который будут передаваться данные о маршруте транспортного средства.</source>
        <translation>Enter the IP address and port of the server that is to receive the vehicle&apos;s route data.</translation>
    </message>
    <message>
        <source>Пароль:</source>
        <translation>Password:</translation>
    </message>
    <message>
        <source>Пароль необходим для защиты данных на сервере: не зная его, диспетчерская программа не сможет забирать данные с сервера. Пароль должен состоять из не более 8 печатных символов. </source>
        <translation>The password protects the data on the server: without it the dispatch program cannot fetch the data from the server. The password is at most 8 printable characters. </translation>
    </message>
    <message>
        <source>Этот же пароль необходим для управления устройством с помощью команд, передаваемых по SMS.</source>
        <translation>The same password is needed to control the tracker by SMS commands.</translation>
    </message>
    <message>
        <source>Настройки устройства</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Способ записи:</source>
        <translation>Recording:</translation>
    </message>
    <message>
        <source>Запись по времени</source>
        <translation>Recording by time</translation>
    </message>
    <message>
        <source>Адаптивная запись</source>
        <translation>Adaptive recording</translation>
    </message>
    <message>
        <source>Период записи (сек):</source>
        <translation>Recording period (s):</translation>
    </message>
    <message>
        <source>Период отсылки данных по GPRS (сек):</source>
        <translation>GPRS sending period (s):</translation>
    </message>
    <message>
        <source>При способе записи &quot;по времени&quot; запись в память прибора производится через равные промежутки времени независимо от состояния входов и характера движения.</source>
        <translation>When recording &quot;by time&quot;, the tracker records at equal intervals whatever the inputs and the movement.</translation>
    </message>
    <message>
        <source>При адаптивном свособе записи прибор анализирует характер движения, состояния входов и  принимает решение, делать запись в память или нет. Таким образом экономится передаваемая информация.</source>
        <translation>When recording adaptively, the tracker looks at the movement and the inputs and decides whether to record. This saves data to be sent.</translation>
    </message>
    <message>
        <source>Период записи - интервал времени, с которым в память прибора будут добавляться записи о текущем местоположении</source>
        <translation>Recording period: the interval at which records of the current position are added to the tracker&apos;s memory</translation>
    </message>
    <message>
        <source>Дополнительно</source>
        <translation>Extra</translation>
    </message>
    <message>
        <source>Отсылать информацию о разряде аккумулятора на телефон с помощью SMS</source>
        <translation>Send an SMS about a low battery to the phone</translation>
    </message>
    <message>
        <source>Тел.</source>
        <translation>Tel.</translation>
    </message>
    <message>
        <source>При снижении напряжения резервного питания ниже 11В на указанный номер будет прислано соответствующее предупреждение</source>
        <translation>When the backup supply drops below 11 V, a warning is sent to this number</translation>
    </message>
    <message>
        <source>Не считывать настройки из устройства</source>
        <translation>Do not read settings from the tracker</translation>
    </message>
    <message>
        <source>Применяется, когда необходимо в несколько устройств прошить одни и те же настройки</source>
        <translation>Used to write the same settings into several trackers</translation>
    </message>
    <message>
        <source>Голосовая связь</source>
        <translation>Voice calls</translation>
    </message>
    <message>
        <source>При входящем звонке с данных телефонных номеров прибор &quot;берёт трубку&quot; - отвечает на входящий звонок.</source>
        <translation>The tracker &quot;picks up&quot; incoming calls from these phone numbers and answers them.</translation>
    </message>
    <message>
        <source>Телефонный номер следует вводить слитно, без префикса выхода на межгород. Примеры:</source>
        <translation>Enter a phone number without spaces and without the long-distance prefix. Examples:</translation>
    </message>
    <message>
        <source>&amp;Установить</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>Файл с настройками:</source>
        <translation>Settings file:</translation>
    </message>
    <message>
        <source>&amp;Открыть...</source>
        <translation>&amp;Open...</translation>
    </message>
    <message>
        <source>Открыть: ...</source>
        <translation>Open: ...</translation>
    </message>
    <message>
        <source>Сохранить &amp;как...</source>
        <translation>Save &amp;as...</translation>
    </message>
    <message>
        <source>Сохранить ...</source>
        <translation>Save ...</translation>
    </message>
    <message>
        <source>Выбранный серийный номер:</source>
        <translation>Selected serial number:</translation>
    </message>
    <message>
        <source>Уд&amp;алить</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>Открыть: </source>
        <translation>Open: </translation>
    </message>
    <message>
        <source>Сохранить </source>
        <translation>Save </translation>
    </message>
    <message>
        <source>База заполнена (%1 записи): прибор %2 не записан в базу</source>
        <translation>The database is full (%1 records): tracker %2 is not recorded</translation>
    </message>
    <message>
        <source>Файл %1 открыт</source>
        <translation>File %1 opened</translation>
    </message>
    <message>
        <source>. Нераспознанных строк: %1</source>
        <translation>. Unrecognised lines: %1</translation>
    </message>
    <message>
        <source>Создан новый файл</source>
        <translation>New file created</translation>
    </message>
    <message>
        <source>Файл %1 содержит нераспознанные строки (%2). При сохранении базы в этот файл они будут потеряны. Сохранить базу в файл %1?</source>
        <translation>File %1 has unrecognised lines (%2). Saving the database into this file will lose them. Save the database into %1?</translation>
    </message>
    <message>
        <source>файл базы не выбран</source>
        <translation>no database file chosen</translation>
    </message>
    <message>
        <source>файл базы не открыт</source>
        <translation>no database file open</translation>
    </message>
    <message>
        <source>не удалось записать файл %1</source>
        <translation>file %1 could not be written</translation>
    </message>
    <message>
        <source>файл %1 изменён другой программой и не читается как база</source>
        <translation>file %1 was changed by another program and does not read as a database</translation>
    </message>
    <message>
        <source>Файл %1 не является базой Pelicon, он не перезаписан. Выберите другой файл командой «Сохранить как...»</source>
        <translation>File %1 is no Pelicon database and was not overwritten. Choose another file with &quot;Save as...&quot;</translation>
    </message>
    <message>
        <source>файл %1 не является базой Pelicon</source>
        <translation>file %1 is no Pelicon database</translation>
    </message>
    <message>
        <source>Файл %1 не перезаписан: в нём есть нераспознанные строки. Выберите другой файл командой «Сохранить как...»</source>
        <translation>File %1 was not overwritten: it has unrecognised lines. Choose another file with &quot;Save as...&quot;</translation>
    </message>
    <message>
        <source>файл %1 содержит нераспознанные строки</source>
        <translation>file %1 has unrecognised lines</translation>
    </message>
    <message>
        <source>Файл %1 успешно сохранён</source>
        <translation>File %1 saved</translation>
    </message>
    <message>
        <source> вместе с изменениями, которые внесла в него другая программа</source>
        <translation> together with the changes another program made to it</translation>
    </message>
    <message>
        <source>Записи базы приборов изменены, но не сохранены в файл. Сохранить изменения?</source>
        <translation>The database records have changed but are not saved in a file. Save the changes?</translation>
    </message>
    <message>
        <source>%1, версия %2.%3</source>
        <translation>%1, version %2.%3</translation>
    </message>
    <message>
        <source>Прибор %1 отключён: значения в полях не относятся ни к одному подключённому прибору</source>
        <translation>Tracker %1 unplugged: the values in the fields belong to no attached tracker</translation>
    </message>
    <message>
        <source>база заполнена (%1 записи)</source>
        <translation>the database is full (%1 records)</translation>
    </message>
    <message>
        <source>Прибор %1 настроен, но не записан в базу: %2</source>
        <translation>Tracker %1 is set up but not recorded in the database: %2</translation>
    </message>
    <message>
        <source>Значения в полях считаны из прибора %1</source>
        <translation>The values in the fields were read from tracker %1</translation>
    </message>
    <message>
        <source>Прибор не подключён.</source>
        <translation>No tracker attached.</translation>
    </message>
    <message>
        <source> и не относятся ни к одному подключённому прибору.</source>
        <translation> and belong to no attached tracker.</translation>
    </message>
    <message>
        <source>Значения в полях не считаны из этого прибора.</source>
        <translation>The values in the fields were not read from this tracker.</translation>
    </message>
    <message>
        <source>прибор не подключён</source>
        <translation>no tracker attached</translation>
    </message>
    <message>
        <source>PIN-код должен состоять из 4 цифр</source>
        <translation>the PIN code must be 4 digits</translation>
    </message>
    <message>
        <source>не введён пароль сервера</source>
        <translation>no server password</translation>
    </message>
    <message>
        <source>настройки не считаны из прибора</source>
        <translation>the settings were not read from the tracker</translation>
    </message>
    <message>
        <source>Запись недоступна: %1</source>
        <translation>Cannot write: %1</translation>
    </message>
    <message>
        <source>Интервал записи (м):</source>
        <translation>Recording distance (m):</translation>
    </message>
    <message>
        <source>Интервал записи - минимальное расстояние, через которое при движении будут добавляться записи</source>
        <translation>Recording distance: the least distance moved between two records</translation>
    </message>
    <message>
        <source>&amp;Считать</source>
        <translation>&amp;Read</translation>
    </message>
    <message>
        <source>Отм&amp;ена</source>
        <translation>&amp;Cancel</translation>
    </message>
    <message>
        <source>Идёт обмен с устройством. Прервать его и закрыть окно?</source>
        <translation>The tracker is being talked to. Stop and close the window?</translation>
    </message>
    <message>
        <source>%1: шаг %2</source>
        <translation>%1: step %2</translation>
    </message>
    <message>
        <source> из %1</source>
        <translation> of %1</translation>
    </message>
    <message>
        <source>, попытка %1 из %2</source>
        <translation>, attempt %1 of %2</translation>
    </message>
    <message>
        <source>Чтение</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Нажмите кнопку &quot;Считать&quot;, чтобы считать настройки снова</source>
        <translation>Press "Read" to read the settings again</translation>
    </message>
    <message>
        <source>Проверьте подключение кабеля и нажмите кнопку &quot;Считать&quot;</source>
        <translation>Check the cable and press "Read"</translation>
    </message>
    <message>
        <source>Запись</source>
        <translation>Writing</translation>
    </message>
    <message>
        <source>Прерывание...</source>
        <translation>Stopping...</translation>
    </message>
</context>
<context>
    <name>pelicon::library</name>
    <message>
        <source>Ошибка при открытии порта USB</source>
        <translation>Error opening the USB port</translation>
    </message>
    <message>
        <source>Ошибка чтения версии устройства</source>
        <translation>Error reading the tracker&apos;s version</translation>
    </message>
    <message>
        <source>Неизвестная версия</source>
        <translation>Unknown version</translation>
    </message>
    <message>
        <source>Параметры не были считаны</source>
        <translation>The settings were not read</translation>
    </message>
    <message>
        <source>Данные успешно считаны из устройства</source>
        <translation>Settings read from the tracker</translation>
    </message>
    <message>
        <source>Устройство не настроено. Заполните пустые поля и нажмите кнопку &quot;Установить&quot;</source>
        <translation>The tracker is not set up. Fill in the empty fields and press &quot;Write&quot;</translation>
    </message>
    <message>
        <source>Ошибка при открытии USB</source>
        <translation>Error opening USB</translation>
    </message>
    <message>
        <source>Данные успешно записаны в устройство</source>
        <translation>Settings written to the tracker</translation>
    </message>
    <message>
        <source>Ошибка чтения IP и порта сервера</source>
        <translation>Error reading the server&apos;s IP and port</translation>
    </message>
    <message>
        <source>Ошибка чтения точки доступа</source>
        <translation>Error reading the access point</translation>
    </message>
    <message>
        <source>Ошибка чтения периода записи</source>
        <translation>Error reading the recording period</translation>
    </message>
    <message>
        <source>Ошибка чтения периода отправки</source>
        <translation>Error reading the sending period</translation>
    </message>
    <message>
        <source>Ошибка чтения периода записи аналоговых входов</source>
        <translation>Error reading the analog input period</translation>
    </message>
    <message>
        <source>Ошибка чтения флагов</source>
        <translation>Error reading the flags</translation>
    </message>
    <message>
        <source>Ошибка чтения периода записи счётчиков</source>
        <translation>Error reading the counter period</translation>
    </message>
    <message>
        <source>Ошибка чтения пин-кода</source>
        <translation>Error reading the PIN code</translation>
    </message>
    <message>
        <source>Ошибка чтения пароля</source>
        <translation>Error reading the password</translation>
    </message>
    <message>
        <source>Ошибка чтения дополнительного номера телефона</source>
        <translation>Error reading an additional phone number</translation>
    </message>
    <message>
        <source>Ошибка чтения номера телефона</source>
        <translation>Error reading the phone number</translation>
    </message>
    <message>
        <source>Ошибка чтения способа записи</source>
        <translation>Error reading the recording method</translation>
    </message>
    <message>
        <source>Ошибка установки PIN</source>
        <translation>Error setting the PIN</translation>
    </message>
    <message>
        <source>Ошибка установки телефонного номера</source>
        <translation>Error setting the phone number</translation>
    </message>
    <message>
        <source>Ошибка установки дополнительного телефонного номера</source>
        <translation>Error setting the additional phone number</translation>
    </message>
    <message>
        <source>Ошибка установки номера дозвона</source>
        <translation>Error setting a call number</translation>
    </message>
    <message>
        <source>Ошибка настройки входов</source>
        <translation>Error setting the inputs</translation>
    </message>
    <message>
        <source>Ошибка установки периода записи аналоговых данных</source>
        <translation>Error setting the analog recording period</translation>
    </message>
    <message>
        <source>Ошибка установки периода входов счётчиков</source>
        <translation>Error setting the counter input period</translation>
    </message>
    <message>
        <source>Ошибка установки периода записи счётчиков</source>
        <translation>Error setting the counter recording period</translation>
    </message>
    <message>
        <source>Пожалуйста, введите PIN-код и пароль</source>
        <translation>Please enter the PIN code and the password</translation>
    </message>
    <message>
        <source>Пожалуйста, введите PIN-код</source>
        <translation>Please enter the PIN code</translation>
    </message>
    <message>
        <source>Пароль должем иметь как минимум 1 символ</source>
        <translation>The password must have at least 1 character</translation>
    </message>
    <message>
        <source>Файл не открыт</source>
        <translation>No file open</translation>
    </message>
    <message>
        <source>Ошибка открытия файла</source>
        <translation>Error opening the file</translation>
    </message>
    <message>
        <source>Ошибка чтения заголовка</source>
        <translation>Error reading the header</translation>
    </message>
    <message>
        <source>Ошибка считывания числа записей</source>
        <translation>Error reading the number of records</translation>
    </message>
    <message>
        <source>Файл srv не сохранён</source>
        <translation>The srv file was not saved</translation>
    </message>
    <message>
        <source>Ошибка сохранения файла</source>
        <translation>Error saving the file</translation>
    </message>
    <message>
        <source>Ошибка сохранения файла srv</source>
        <translation>Error saving the srv file</translation>
    </message>
    <message>
        <source>Ошибка отправки данных устройству</source>
        <translation>Error sending data to the tracker</translation>
    </message>
    <message>
        <source>Сер.</source>
        <translation>Ser.</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Телефон</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Т записи</source>
        <translation>Rec. T</translation>
    </message>
    <message>
        <source>Т отсылки</source>
        <translation>Send T</translation>
    </message>
    <message>
        <source>Номер телефона</source>
        <translation>Phone number</translation>
    </message>
    <message>
        <source>PIN - код</source>
        <translation>PIN code</translation>
    </message>
    <message>
        <source>Точка доступа (APN)</source>
        <translation>Access point (APN)</translation>
    </message>
    <message>
        <source>Имя пользователя (User)</source>
        <translation>User name (User)</translation>
    </message>
    <message>
        <source>Пароль (Password)</source>
        <translation>APN password</translation>
    </message>
    <message>
        <source>Номер телефона входа 1</source>
        <translation>Phone number of input 1</translation>
    </message>
    <message>
        <source>Номер телефона входа 2</source>
        <translation>Phone number of input 2</translation>
    </message>
    <message>
        <source>Период опроса аналоговых входов</source>
        <translation>Analog input polling period</translation>
    </message>
    <message>
        <source>Период записи показаний счётчиков</source>
        <translation>Counter recording period</translation>
    </message>
    <message>
        <source>Период записи</source>
        <translation>Recording period</translation>
    </message>
    <message>
        <source>Период отсылки данных по GPRS</source>
        <translation>GPRS sending period</translation>
    </message>
    <message>
        <source>Тел. для SMS о разряде аккумулятора</source>
        <translation>Tel. for the low battery SMS</translation>
    </message>
    <message>
        <source>Тел. 1 голосовой связи</source>
        <translation>Voice call tel. 1</translation>
    </message>
    <message>
        <source>Тел. 2 голосовой связи</source>
        <translation>Voice call tel. 2</translation>
    </message>
    <message>
        <source>Серийный номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>недопустимый символ «$»</source>
        <translation>the forbidden character «$»</translation>
    </message>
    <message>
        <source>недопустимый символ «&quot;»</source>
        <translation>the forbidden character «&quot;»</translation>
    </message>
    <message>
        <source>управляющий символ</source>
        <translation>a control character</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot; должно содержать число от 0 до %2. Ничего не записано в устройство</source>
        <translation>The field &quot;%1&quot; must hold a number from 0 to %2. Nothing was written to the tracker</translation>
    </message>
    <message>
        <source>Поле &quot;%1&quot; содержит %2. Ничего не записано в устройство</source>
        <translation>The field &quot;%1&quot; holds %2. Nothing was written to the tracker</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value
Поле &quot;%2&quot;</source>
        <translation>&apos;%1&apos; is not a valid integer value
Field &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1: нет прав доступа к устройству. Установите правило udev для FTDI (см. README) и переподключите прибор</source>
        <translation>%1: no access to the device. Install the udev rule for FTDI (see README) and plug the tracker in again</translation>
    </message>
    <message>
        <source>Ошибка настройки данных о сервере:%1</source>
        <translation>Error setting the server data:%1</translation>
    </message>
    <message>
        <source>Чтение прервано: настройки не считаны</source>
        <translation>Reading stopped: no settings read</translation>
    </message>
    <message>
        <source>Запись прервана: в устройство ничего не записано</source>
        <translation>Writing stopped: nothing was written to the tracker</translation>
    </message>
    <message>
        <source>Чтение прервано на шаге %1 из %2: считаны не все настройки</source>
        <translation>Reading stopped at step %1 of %2: not every setting was read</translation>
    </message>
    <message>
        <source>Запись прервана на шаге %1 из %2: устройство может быть настроено не полностью; прибор уже записан в базу</source>
        <translation>Writing stopped at step %1 of %2: the tracker may be set up only in part; it is already recorded in the database</translation>
    </message>
    <message>
        <source>Запись прервана на шаге %1 из %2: устройство может быть настроено не полностью, в базу ничего не записано</source>
        <translation>Writing stopped at step %1 of %2: the tracker may be set up only in part; nothing was recorded in the database</translation>
    </message>
</context>
</TS>
