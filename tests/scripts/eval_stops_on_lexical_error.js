// A lexical error inside eval stops the script; a bad parameter name too.
print "before\n";
eval("print 'unterminated;");
print "not reached\n";
