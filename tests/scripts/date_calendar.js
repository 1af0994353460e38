// Dates in UTC (the test runs with TZ=UTC): the constructor forms, the
// statics, the calendar fields, the setters, the texts, parsing, dates in
// arithmetic, and years far from 1970.
function show(label, value) {
    if (typeof value == 'string') { value = "'" + value + "'"; }
    print label + ' => ' + value + '\n';
}
// Every field of a time, in UTC and local time.
function fields(label, d) {
    print label + ': ' + d.getUTCFullYear() + '-' + d.getUTCMonth() + '-' + d.getUTCDate() + ' ' +
        d.getUTCHours() + ':' + d.getUTCMinutes() + ':' + d.getUTCSeconds() + '.' +
        d.getUTCMilliseconds() + ' day ' + d.getUTCDay();
    print ' / ' + d.getFullYear() + '-' + d.getMonth() + '-' + d.getDate() + ' ' + d.getHours() + ':' +
        d.getMinutes() + ':' + d.getSeconds() + '.' + d.getMilliseconds() + ' day ' + d.getDay() + '\n';
}
var d;

// The constructor forms and the statics.
d = new Date(0);
show('new Date(0).getTime()', d.getTime());
show('getUTCFullYear', d.getUTCFullYear());
show('getTimezoneOffset', d.getTimezoneOffset());
show('Date.UTC(2005, 0, 6) / 1000', Date.UTC(2005, 0, 6) / 1000);
show('Date.UTC(2005, 12, 1) is 2006-01-01', Date.UTC(2005, 12, 1) == Date.UTC(2006, 0, 1));
show('Date.UTC(2005, -1, 1) is 2004-12-01', Date.UTC(2005, -1, 1) == Date.UTC(2004, 11, 1));
d = new Date(99, 0, 1);
show('new Date(99, 0, 1) year', d.getFullYear());
d = new Date(100, 0, 1);
show('new Date(100, 0, 1) year', d.getFullYear());
d = new Date(2005, 0, 6, 14, 3, 5, 250);
fields('seven parts', d);
d = new Date(2005, 0);
fields('two parts', d);
d = new Date('Thu Jan 06 14:03:05 2005');
fields('from text', d);
d = new Date(1.5e12 + 0.75);
show('one number is clipped', d.getTime() == 1.5e12);
d = new Date(8.65e16);
show('past the largest time', d.getTime());
show('Date.UTC(2005)', typeof Date.UTC(2005));
show('Date.Now() is a time', Date.Now() > 1e12);
show('typeof Date()', typeof Date());
show('Date().length', Date().length);

// Parsing.
show("Date.parse('01/06/2005 UTC') is 2005-01-06", Date.parse('01/06/2005 UTC') == Date.UTC(2005, 0, 6));
show("Date.parse('Thu Jan 06 14:03:05 2005 UTC')", Date.parse('Thu Jan 06 14:03:05 2005 UTC') == Date.UTC(2005, 0, 6, 14, 3, 5));
show("Date.parse('')", Date.parse(''));
show('Date.parse()', Date.parse());
show("Date.parse('12:34:56') / 1000", Date.parse('12:34:56') / 1000);
show("Date.parse('01/06/05') is 1905-01-06", Date.parse('01/06/05') == Date.UTC(1905, 0, 6));
show("Date.parse('12/25/2004') is 2004-12-25", Date.parse('12/25/2004') == Date.UTC(2004, 11, 25));
show("Date.parse('Dec 25, 1999 23:59:59') is that time", Date.parse('Dec 25, 1999 23:59:59') == Date.UTC(1999, 11, 25, 23, 59, 59));
show("Date.parse('nothing here')", Date.parse('nothing here'));

// Times before 1970 and on unit boundaries.
fields('-1 ms', new Date(-1));
fields('18 days', new Date(1555200000));
fields('one hour less 1 ms', new Date(3599999));
fields('2000-02-29', new Date(Date.UTC(2000, 1, 29, 23, 59, 59, 999)));
fields('1900-03-01', new Date(Date.UTC(1900, 2, 1)));

// Years far from 1970: every field is in range, and the texts never read
// past a name table (a negative year prints by its absolute value).
d = new Date(9999, 11, 31);
print d;
fields('9999-12-31', d);
d = new Date(-1e15);
print d;
fields('-1e15', d);
d = new Date(8.64e16);
print d.toUTCString();
d = new Date(-8.64e16);
print d.toUTCString();
show('year 274000 is out of range', Date.UTC(274000, 0, 1));
show('hours beyond 32 bits', Date.UTC(1970, 0, 1, 1e10) / 1000);
show('ms beyond 32 bits', Date.UTC(1970, 0, 1, 0, 0, 0, 5e12) / 1000);

// Texts.
d = new Date(2005, 0, 6, 14, 3, 5, 7);
show('toString', d.toString());
show('toLocaleString', d.toLocaleString());
show('toUTCString', d.toUTCString());
show('toDateString', d.toDateString());
show('toTimeString', d.toTimeString());
d = new Date(NaN);
show('NaN toString', d.toString());
show('NaN getMonth', d.getMonth());

// Setters: local and UTC, with and without the optional fields.
d = new Date(2005, 0, 6, 14, 3, 5, 7);
show('setHours()', d.setHours() == d.getTime());
d.setHours(1);
fields('setHours(1)', d);
d.setMinutes(2, 3, 4);
fields('setMinutes(2, 3, 4)', d);
d.setSeconds(70);
fields('setSeconds(70)', d);
d.setMilliseconds(-1);
fields('setMilliseconds(-1)', d);
d.setUTCHours(23, 59);
fields('setUTCHours(23, 59)', d);
d.setDate(31);
fields('setDate(31)', d);
d.setMonth(1);
fields('setMonth(1)', d);
d.setUTCMonth(11, 25);
fields('setUTCMonth(11, 25)', d);
d.setFullYear(2004, 1, 29);
fields('setFullYear(2004, 1, 29)', d);
d.setUTCFullYear(2005);
fields('setUTCFullYear(2005)', d);
d.setUTCDate(0);
fields('setUTCDate(0)', d);
d.setUTCSeconds(1, 2);
d.setUTCMinutes(3);
d.setUTCMilliseconds(4);
fields('UTC time setters', d);
show('setTime(86400000)', d.setTime(86400000));
show('setTime(Infinity)', d.setTime(Infinity));
show('setMonth on NaN', d.setMonth(1));

// Dates in arithmetic: + and - convert through valueOf.
d = new Date(2005, 0, 6);
show('d + 1 == d.getTime() + 1', d + 1 == d.getTime() + 1);
show("'t' + new Date(5)", 't' + new Date(5));
show('new Date(86400000) - new Date(0)', new Date(86400000) - new Date(0));
show('new Date(1) < new Date(2)', new Date(1) < new Date(2));

// A Date's methods need a Date: this ends the run.
show('getTime on a number', Date.prototype.getTime.call(5));
