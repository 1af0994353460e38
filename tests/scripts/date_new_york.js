// Dates in a zone west of UTC with daylight saving (the test runs with
// TZ=America/New_York): local fields differ from UTC fields by the zone's
// offset as the C library reports it, five hours in winter and four in
// summer; local parts convert back to the same time.
function offset_hours(d) {
    var local = Date.UTC(d.getFullYear(), d.getMonth(), d.getDate(), d.getHours(), d.getMinutes(),
        d.getSeconds(), d.getMilliseconds());
    return (local - d.getTime()) / 3600000;
}
function show(label, d) {
    print label + ': ' + d.getFullYear() + '-' + d.getMonth() + '-' + d.getDate() + ' ' + d.getHours() + ':' +
        d.getMinutes() + ' day ' + d.getDay() + ', UTC ' + d.getUTCDate() + ' ' + d.getUTCHours() + ':' +
        d.getUTCMinutes() + ', offset ' + offset_hours(d) + '\n';
}
var d;
show('epoch', new Date(0));
show('winter', new Date(Date.UTC(2005, 0, 6, 14, 3, 5)));
show('summer', new Date(Date.UTC(2005, 6, 6, 14, 3, 5)));
show('before the spring change', new Date(Date.UTC(2005, 3, 3, 6, 59)));
show('after the spring change', new Date(Date.UTC(2005, 3, 3, 7, 0)));
show('before the autumn change', new Date(Date.UTC(2005, 9, 30, 5, 59)));
show('after the autumn change', new Date(Date.UTC(2005, 9, 30, 6, 0)));
show('late 2099', new Date(Date.UTC(2099, 11, 31, 23)));
// Outside 1970 to 2099 the offset at the epoch applies all year.
show('summer 1960', new Date(Date.UTC(1960, 6, 6, 14)));
show('summer 2150', new Date(Date.UTC(2150, 6, 6, 14)));

// Local parts in, the same local parts out.
d = new Date(2005, 0, 6, 14, 3, 5);
show('local winter parts', d);
print d;
d = new Date(2005, 6, 6, 14, 3, 5);
show('local summer parts', d);
print d;
print d.toUTCString();
d.setHours(23, 30);
show('setHours(23, 30)', d);
d.setDate(1);
show('setDate(1)', d);
d = new Date('Thu Jan 06 14:03:05 2005');
show('local text', d);
d = new Date('Thu Jan 06 14:03:05 2005 UTC');
show('UTC text', d);
print 'getTimezoneOffset => ' + d.getTimezoneOffset() + '\n';
