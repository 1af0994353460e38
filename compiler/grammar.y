/* The grammar of the script language, with the code generation actions.
 * Bison turns it into compressed LALR(1) tables; the parser is pure, so
 * many Scripts compile at once and eval re-enters it on the same Script.
 * The actions call the code generator (codegen.h), which sets out how the
 * code of each statement with jumps is laid out.  The number in each rule's
 * comment is a fixed label that the notes in this file refer to; it follows
 * neither the order of the rules here nor Bison's own rule numbers. */

%require "3.8"
%define api.pure full
%define api.header.include {"grammar.tab.h"}
%parse-param {Script *script}
%lex-param {Script *script}
/* A location is the line of a token, or of the last token of a phrase:
 * the line the phrase's instructions are recorded against. */
%locations

/* Two shift/reduce conflicts are left to the default shift on purpose:
 *  - the dangling else: `else` is shifted, so it belongs to the nearest if;
 *  - `delete ( MemberExpression )`: the closing parenthesis is shifted, so
 *    the operand stays a reference instead of a parenthesised value.
 * Every other conflict is an expression conflict that the precedence list
 * resolves. */
%expect 2

%code requires {
#include "compiler/script.h"
/* A phrase spans the lines of its tokens; an empty one sits where the
 * phrase before it ended.  Its actions emit against its last line.
 * Columns are not kept. */
#define YYLLOC_DEFAULT(Current, Rhs, N)                                              \
    do {                                                                             \
        (Current).first_line =                                                       \
            (N) > 0 ? YYRHSLOC(Rhs, 1).first_line : YYRHSLOC(Rhs, 0).last_line;      \
        (Current).last_line = YYRHSLOC(Rhs, (N) > 0 ? (N) : 0).last_line;            \
        (Current).first_column = (Current).last_column = 0;                          \
        script->phrase_line = (Current).last_line;                                   \
    } while (0)
}

%union {
    int position;        /* a code index, a count or an opcode */
    const char *text;    /* an identifier's text (pooled or a global property's name) */
    char *regex;         /* a regular-expression body: heap, owned until taken over */
    Property *property;  /* a binding that names a function */
}

%code {
#include <cstdlib>
#include <cstring>

#include "compiler/codegen.h"
#include "compiler/lexer.h"
#include "compiler/pools.h"

#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static int yylex(YYSTYPE *value, YYLTYPE *location, Script *script) {
    int token = next_token(script, value);
    location->first_line = location->last_line = script->line;
    location->first_column = location->last_column = 0;
    note_token(script, token, *value);
    return token;
}

static void yyerror(YYLTYPE *, Script *script, const char *message) {
    // The parser reports its exhausted stack as running out of memory.
    if (std::strcmp(message, "memory exhausted") == 0) {
        script_syntax_error(script, "parser stack overflow");
        return;
    }
    // A syntax error names the token that did not fit.
    char token[TokenDescriptionSize];
    describe_last_token(script, token, sizeof token);
    script_syntax_error(script, message, token);
}
}

%token TK_VAR 258 TK_PRINT 259 TK_WHILE 260 TK_IF 261 TK_ELSE 262 TK_EXIT 263
%token TK_FUNCTION 264 TK_READ 265 TK_RETURN 266 TK_NEW 267 TK_TRUE 268
%token TK_FALSE 269 TK_VOID 270 TK_BREAK 271 TK_CONTINUE 272 TK_DO 273 TK_FOR 274
%token TK_INCREMENT 275 TK_DECREMENT 276 TK_DELETE 277 TK_TYPEOF 278 TK_WITH 279
%token TK_SWITCH 280 TK_CASE 281 TK_DEFAULT 282 TK_TRY 283 TK_CATCH 284
%token TK_FINALLY 285 TK_NULL 286 TK_THIS 287
/* Reserved words: no rule uses them. */
%token TK_BOOLEAN 288 TK_BYTE 289 TK_CHAR 290 TK_CLASS 291 TK_CONST 292
%token TK_ENUM 293 TK_THROW 294 TK_EXPORT 295 TK_FLOAT 296 TK_GOTO 297
%token TK_INT 298 TK_INTERFACE 299 TK_STATIC 300
%token <text> TK_IDENTIFIER 301
%token <regex> TK_REGEX 302
%token <property> TK_FUNCTION_NAME 303
%token <position> TK_STRING 304 TK_NUMBER 305
%token TK_OR_ASSIGN 306 TK_XOR_ASSIGN 307 TK_AND_ASSIGN 308 TK_URSHIFT_ASSIGN 309
%token TK_RSHIFT_ASSIGN 310 TK_LSHIFT_ASSIGN 311 TK_SUB_ASSIGN 312
%token TK_MOD_ASSIGN 313 TK_DIV_ASSIGN 314 TK_MUL_ASSIGN 315 TK_ADD_ASSIGN 316
%token TK_OR 317 TK_AND 318 TK_STRICT_NE 319 TK_STRICT_EQ 320 TK_NE 321 TK_EQ 322
%token TK_INSTANCEOF 323 TK_IN 324 TK_LE 325 TK_LT 326 TK_GE 327 TK_GT 328
%token TK_URSHIFT 329 TK_RSHIFT 330 TK_LSHIFT 331 TK_NOT 332 TK_UNARY 333

%destructor { std::free($$); } <regex>

/* Lowest first.  Assignments and var initialisers take the level of ? :
 * (%prec '?'), so a comma ends their right-hand side. */
%left ','
%right '?' ':'
%left TK_OR
%left TK_AND
%left '|'
%left '^'
%left '&'
%left TK_EQ TK_NE TK_STRICT_EQ TK_STRICT_NE
%left TK_LT TK_GT TK_LE TK_GE TK_IN TK_INSTANCEOF
%left TK_LSHIFT TK_RSHIFT TK_URSHIFT
%left '+' '-'
%left '*' '/' '%'
%precedence TK_UNARY  /* prefix - + ~ ! void typeof, each rule marked %prec TK_UNARY */

%type <position> Program SourceElement Statement AssignTail Assignment Primary
%type <position> NewExpression MemberExpression CallExpression ForStart
%type <position> Catch Finally CaseBlock CaseClausesOpt CaseClauses CaseClause
%type <position> DefaultClause Hole StatementList BlockTop Block VarStatement
%type <position> VarList VarDecl Mark Here ForInTarget ForInit ForTest ForUpdate
%type <position> ObjectLiteral PropertyList PropertyName ArrayLiteral ElementList
%type <position> Elision ElisionOpt FunctionExpression AnonFuncTop AnonFuncParams
%type <position> NamedFuncTop NamedFuncParams Expression ExpressionNoIn
%type <position> AssignmentExpression RegexOn RegexOff DeleteExpression
%type <position> IncDecExpression DeclTop DeclParams FunctionDeclaration
%type <position> Arguments ArgumentList FormalParameters
%type <position> WhileTop WhileBottom DoTop DoBottom ForBottom ForInBottom
%type <position> WithBody SwitchTop
%type <property> FunctionName
%type <text> RegexFlags

%%

/* 1: start -> Program end-of-input is the parser's own accepting rule. */

Program
    : %empty                                /* 2 */ { $$ = script->code_length; }
    | Program SourceElement                 /* 3 */
    | Program error                         /* 4 */
        {
            /* Recovery resumes with a fresh statement: drop the offending
               token.  Bodies and scopes the broken statement opened stay
               open until the parse ends (parse() unwinds them), so that a
               `return` or `break` that follows inside the broken body is
               not reported again as misplaced. */
            if (yychar == TK_REGEX) std::free(yylval.regex);
            yyclearin;
        }
    ;

SourceElement
    : Statement                             /* 5 */
    ;

AssignTail
    : '=' Expression               %prec '?' /* 6 */ { $$ = ASSIGN; }
    | TK_ADD_ASSIGN Expression     %prec '?' /* 7 */ { $$ = ADD_ASSIGN; }
    | TK_MUL_ASSIGN Expression     %prec '?' /* 8 */ { $$ = MUL_ASSIGN; }
    | TK_DIV_ASSIGN Expression     %prec '?' /* 9 */ { $$ = DIV_ASSIGN; }
    | TK_MOD_ASSIGN Expression     %prec '?' /* 10 */ { $$ = MOD_ASSIGN; }
    | TK_SUB_ASSIGN Expression     %prec '?' /* 11 */ { $$ = SUB_ASSIGN; }
    | TK_LSHIFT_ASSIGN Expression  %prec '?' /* 12 */ { $$ = SHL_ASSIGN; }
    | TK_RSHIFT_ASSIGN Expression  %prec '?' /* 13 */ { $$ = SHR_ASSIGN; }
    | TK_URSHIFT_ASSIGN Expression %prec '?' /* 14 */ { $$ = USHR_ASSIGN; }
    | TK_AND_ASSIGN Expression     %prec '?' /* 15 */ { $$ = AND_ASSIGN; }
    | TK_XOR_ASSIGN Expression     %prec '?' /* 16 */ { $$ = XOR_ASSIGN; }
    | TK_OR_ASSIGN Expression      %prec '?' /* 17 */ { $$ = OR_ASSIGN; }
    ;

Assignment
    : CallExpression AssignTail             /* 18 */ { emit_op(script, static_cast<Opcode>($2)); $$ = $1; }
    | NewExpression AssignTail              /* 19 */ { emit_op(script, static_cast<Opcode>($2)); $$ = $1; }
    ;

Primary
    : TK_NUMBER                             /* 20 */ { $$ = emit_op(script, PUSH_NUMBER, $1); }
    | TK_STRING                             /* 21 */ { $$ = emit_op(script, PUSH_STRING, $1); }
    | TK_TRUE                               /* 22 */ { $$ = emit_op(script, PUSH_BOOLEAN, 1); }
    | TK_FALSE                              /* 23 */ { $$ = emit_op(script, PUSH_BOOLEAN, 0); }
    | TK_NULL                               /* 24 */ { $$ = emit_op(script, PUSH_NULL); }
    | TK_IDENTIFIER                         /* 25 */ { $$ = emit_identifier(script, $1); }
    | TK_FUNCTION_NAME                      /* 26 */ { $$ = emit_op(script, PUSH_NAME, intern_name_index(script, $1->name)); }
    | '(' Expression ')'                    /* 27 */ { $$ = $2; }
    ;

NewExpression
    : MemberExpression                      /* 28 */
    | TK_NEW NewExpression                  /* 29: no NEW, the operand itself */ { $$ = $2; }
    ;

MemberExpression
    : Primary                               /* 30 */
    | MemberExpression '[' Expression ']'   /* 31 */ { emit_op(script, GET_ELEMENT); $$ = $1; }
    | MemberExpression '.' TK_IDENTIFIER    /* 32 */ { emit_op(script, GET_MEMBER, intern_name_index(script, $3)); $$ = $1; }
    | MemberExpression '.' TK_FUNCTION_NAME /* 33 */ { emit_op(script, GET_MEMBER, intern_name_index(script, $3->name)); $$ = $1; }
    | TK_NEW MemberExpression Arguments     /* 34 */ { emit_op(script, NEW, $3); $$ = $2; }
    ;

CallExpression
    : MemberExpression Arguments            /* 35 */ { emit_op(script, CALL, $2); $$ = $1; }
    | CallExpression Arguments              /* 36 */ { emit_op(script, CALL, $2); $$ = $1; }
    | CallExpression '[' Expression ']'     /* 37 */ { emit_op(script, GET_ELEMENT); $$ = $1; }
    | CallExpression '.' TK_IDENTIFIER      /* 38 */ { emit_op(script, GET_MEMBER, intern_name_index(script, $3)); $$ = $1; }
    | CallExpression '.' TK_FUNCTION_NAME   /* 39 */ { emit_op(script, GET_MEMBER, intern_name_index(script, $3->name)); $$ = $1; }
    ;

ForStart
    : TK_FOR '('                            /* 40 */ { $$ = begin_for_loop(script); }
    ;

Statement
    : ';'                                   /* 41 */ { $$ = emit_op(script, PLACEHOLDER); }
    | TK_READ '(' TK_IDENTIFIER ')'         /* 42 */ { $$ = emit_op(script, READ, intern_name_index(script, $3)); }
    | Assignment ';'                        /* 43 */ { emit_op(script, POP); $$ = $1; }
    | MemberExpression ';'                  /* 44 */ { emit_op(script, POP); $$ = $1; }
    | CallExpression ';'                    /* 45 */ { emit_op(script, POP); $$ = $1; }
    | IncDecExpression ';'                  /* 46 */ { emit_op(script, POP); $$ = $1; }
    | VarStatement ';'                      /* 47 */
    | FunctionDeclaration                   /* 48 */
    | DeleteExpression                      /* 49 */ { emit_op(script, POP); $$ = $1; }
    | TK_EXIT ';'                           /* 50 */ { $$ = emit_op(script, EXIT); }
    | TK_RETURN ';'                         /* 51 */ { check_return(script, "return"); $$ = emit_op(script, RETURN); }
    | TK_BREAK TK_NUMBER ';'                /* 52 */ { $$ = emit_break(script, $2); }
    | TK_BREAK ';'                          /* 53 */ { $$ = emit_break(script, -1); }
    | TK_CONTINUE ';'                       /* 54 */ { check_loop(script, "continue"); $$ = emit_op(script, CONTINUE); }
    | TK_RETURN Expression ';'              /* 55 */ { check_return(script, "return"); emit_op(script, RETURN_VALUE); $$ = $2; }
    | TK_PRINT Expression ';'               /* 56 */ { emit_op(script, PRINT); $$ = $2; }
    | TK_WHILE WhileTop '(' Expression ')' Hole Statement WhileBottom Hole Here /* 59 */
        {
            $$ = end_while_loop(script, WhileLoop{.start = $2, .condition = $4, .condition_hole = $6,
                                                  .body_done_hole = $9, .end = $10});
        }
    | TK_DO DoTop Mark Statement DoBottom TK_WHILE '(' Expression ')' ';' Hole Here /* 62 */
        {
            $$ = end_do_while_loop(script, DoWhileLoop{.start = $2, .body = $3, .condition_hole = $11});
        }
    | ForStart ForInit ';' ForTest Hole Hole ';' ForUpdate Hole ')' Mark Statement ForBottom Hole Here /* 64 */
        {
            $$ = end_for_loop(script, ForLoop{.start = $1, .condition = $4, .condition_hole = $5,
                                              .skip_update_hole = $6, .update = $8, .update_done_hole = $9,
                                              .body = $11, .body_done_hole = $14, .end = $15});
        }
    | ForStart ForInTarget TK_IN Expression ')' Hole Statement ForInBottom Hole Here /* 66 */
        {
            $$ = end_for_in_loop(script, ForInLoop{.start = $1, .target = $2, .next_hole = $6,
                                                   .body_done_hole = $9, .end = $10});
        }
    | TK_IF '(' Expression ')' Hole Statement Here /* 67 */
        {
            $$ = end_if(script, IfStatement{.start = $3, .condition_hole = $5, .end = $7});
        }
    | TK_IF '(' Expression ')' Hole Statement TK_ELSE Hole Mark Statement Here /* 68 */
        {
            $$ = end_if_else(script, IfElseStatement{.start = $3, .condition_hole = $5, .then_done_hole = $8,
                                                     .otherwise = $9, .end = $11});
        }
    | TK_WITH '(' Expression ')' WithBody Statement /* 70 */ { emit_op(script, WITH_END); $$ = $3; }
    | TK_SWITCH '(' Expression ')' SwitchTop CaseBlock /* 72 */ { $$ = end_switch(script, $3); }
    | Block                                 /* 73 */
    | TK_TRY Block Catch                    /* 74 */ { $$ = $2; }
    | TK_TRY Block Finally                  /* 75 */ { $$ = $2; }
    | TK_TRY Block Catch Finally            /* 76 */ { $$ = $2; }
    ;

WhileTop
    : %empty                                /* 57 */ { $$ = begin_loop(script); }
    ;

WhileBottom
    : %empty                                /* 58 */ { $$ = emit_op(script, CONTINUE_POINT); }
    ;

DoTop
    : %empty                                /* 60 */ { $$ = begin_loop(script); }
    ;

DoBottom
    : %empty                                /* 61 */ { $$ = emit_op(script, CONTINUE_POINT); }
    ;

ForBottom
    : %empty                                /* 63 */ { $$ = emit_op(script, CONTINUE_POINT); }
    ;

ForInBottom
    : %empty                                /* 65 */ { $$ = emit_op(script, CONTINUE_POINT); }
    ;

WithBody
    : %empty                                /* 69 */ { $$ = emit_op(script, WITH_BEGIN); }
    ;

SwitchTop
    : %empty                                /* 71 */ { $$ = begin_switch(script); }
    ;

Catch
    : TK_CATCH '(' TK_IDENTIFIER ')' Block  /* 77 */ { declare_catch_name(script, $3); $$ = $5; }
    ;

Finally
    : TK_FINALLY Block                      /* 78 */ { $$ = $2; }
    ;

CaseBlock
    : '{' CaseClausesOpt '}'                /* 79 */ { $$ = $2; }
    | '{' CaseClausesOpt DefaultClause CaseClausesOpt '}' /* 80 */ { $$ = $2; }
    ;

CaseClausesOpt
    : %empty                                /* 81 */ { $$ = script->code_length; }
    | CaseClauses                           /* 82 */
    ;

CaseClauses
    : CaseClause                            /* 83 */
    | CaseClauses CaseClause                /* 84 */
    ;

CaseClause
    : TK_CASE Expression ':' Hole StatementList Here /* 85 */
        {
            $$ = end_case(script, SwitchCase{.start = $2, .test_hole = $4, .next = $6});
        }
    ;

DefaultClause
    : TK_DEFAULT ':' StatementList          /* 86 */ { $$ = $3; }
    ;

Hole
    : %empty                                /* 87 */ { $$ = emit_hole(script); }
    ;

StatementList
    : %empty                                /* 88 */ { $$ = script->code_length; }
    | StatementList Statement               /* 89 */
    ;

BlockTop
    : %empty                                /* 90 */ { push_compile_scope(script); $$ = emit_op(script, PUSH_SCOPE); }
    ;

Block
    : '{' BlockTop StatementList '}'        /* 91 */ { pop_compile_scope(script); emit_op(script, POP_SCOPE); $$ = $2; }
    ;

VarStatement
    : TK_VAR VarList                        /* 92 */ { $$ = $2; }
    ;

VarList
    : VarDecl                               /* 93 */
    | VarList ',' VarDecl                   /* 94 */
    ;

VarDecl
    : TK_IDENTIFIER '=' Expression %prec '?' /* 95 */ { $$ = emit_var_declaration(script, $1, DEFINE_VAR); }
    | TK_IDENTIFIER                         /* 96 */ { $$ = emit_var_declaration(script, $1, DECLARE_VAR); }
    ;

Mark
    : %empty                                /* 97 */ { $$ = script->code_length; }
    ;

Here
    : %empty                                /* 98 */ { $$ = script->code_length; }
    ;

ForInTarget
    : MemberExpression                      /* 99 */
    | TK_VAR TK_IDENTIFIER                  /* 100 */
        {
            int name = intern_name_index(script, $2);
            emit_op(script, DECLARE_VAR, name);
            $$ = emit_op(script, PUSH_NAME, name);
        }
    ;

ForInit
    : %empty                                /* 101 */ { $$ = script->code_length; }
    | ExpressionNoIn                        /* 102 */ { emit_op(script, POP); $$ = $1; }
    | VarStatement                          /* 103 */
    ;

ForTest
    : %empty                                /* 104 */ { $$ = emit_op(script, PUSH_BOOLEAN, 1); }
    | Expression                            /* 105 */
    ;

ForUpdate
    : %empty                                /* 106 */ { $$ = script->code_length; }
    | Expression                            /* 107 */ { emit_op(script, POP); $$ = $1; }
    ;

/* Literal values are the index of their first word, so a jump to an
   expression that starts with one reaches its element pushes. */
ObjectLiteral
    : '{' '}'                               /* 108 */ { $$ = emit_op(script, OBJECT_LITERAL, 0); }
    | '{' Mark PropertyList '}'             /* 109 */ { emit_op(script, OBJECT_LITERAL, $3); $$ = $2; }
    ;

PropertyList
    : PropertyName ':' AssignmentExpression /* 110 */ { $$ = 1; }
    | PropertyList ',' PropertyName ':' AssignmentExpression /* 111 */ { $$ = $1 + 1; }
    ;

PropertyName
    : TK_IDENTIFIER                         /* 112 */ { $$ = emit_op(script, PUSH_STRING, intern_key(script, $1)); }
    | TK_STRING                             /* 113 */ { $$ = emit_op(script, PUSH_STRING, intern_key(script, script->string_pool[$1])); }
    | TK_NUMBER                             /* 114 */ { $$ = emit_op(script, PUSH_NUMBER, $1); }
    ;

ArrayLiteral
    : '[' Mark ElisionOpt ']'               /* 115 */ { emit_op(script, ARRAY_LITERAL, $3); $$ = $2; }
    | '[' Mark ElementList ']'              /* 116 */ { emit_op(script, ARRAY_LITERAL, $3); $$ = $2; }
    | '[' Mark ElementList ',' ElisionOpt ']' /* 117 */ { emit_op(script, ARRAY_LITERAL, $3 + $5); $$ = $2; }
    ;

ElementList
    : ElisionOpt AssignmentExpression       /* 118 */ { $$ = $1 + 1; }
    | ElementList ',' ElisionOpt AssignmentExpression /* 119 */ { $$ = $1 + $3 + 1; }
    ;

Elision
    : ','                                   /* 120: a hole is a null element */ { emit_op(script, PUSH_NULL); $$ = 1; }
    | Elision ','                           /* 121 */ { emit_op(script, PUSH_NULL); $$ = $1 + 1; }
    ;

ElisionOpt
    : %empty                                /* 122 */ { $$ = 0; }
    | Elision                               /* 123 */
    ;

RegexFlags
    : TK_IDENTIFIER                         /* 124 */
    | %empty                                /* 125 */ { $$ = ""; }
    ;

AnonFuncTop
    : %empty                                /* 126 */ { begin_function(script, nullptr); $$ = script->code_length; }
    ;

AnonFuncParams
    : %empty                                /* 127 */ { open_function_scope(script); $$ = script->code_length; }
    ;

NamedFuncTop
    : %empty                                /* 129 */ { begin_function(script, nullptr); $$ = script->code_length; }
    ;

NamedFuncParams
    : %empty                                /* 130 */ { open_function_scope(script); $$ = script->code_length; }
    ;

FunctionExpression
    : TK_FUNCTION AnonFuncTop '(' AnonFuncParams FormalParameters ')' '{' StatementList '}' /* 128 */
        { $$ = end_function_expression(script, nullptr, $5, -1); }
    | TK_FUNCTION NamedFuncTop TK_IDENTIFIER '(' NamedFuncParams Hole Hole FormalParameters ')' '{' StatementList '}' /* 131 */
        { $$ = end_function_expression(script, $3, $8, $6); }
    ;

/* The three expression families share their alternatives.  The regular-
   expression markers (140/182/223 RegexOn, 141/183/224 RegexOff) are one
   pair: RegexOn is reduced right after the "/" without a lookahead, so the
   lexer reads the next token as the body. */
RegexOn
    : %empty                                /* 140 */ { script->regex_allowed = 1; $$ = script->code_length; }
    ;

RegexOff
    : %empty                                /* 141 */ { script->regex_allowed = 0; $$ = script->code_length; }
    ;

Expression
    : NewExpression                         /* 132 */ { emit_op(script, DEREF); }
    | CallExpression                        /* 133 */ { emit_op(script, DEREF); }
    | ArrayLiteral                          /* 134 */
    | ObjectLiteral                         /* 135 */
    | IncDecExpression                      /* 136 */
    | DeleteExpression                      /* 137 */
    | FunctionExpression                    /* 138 */
    | Assignment                            /* 139 */
    | '/' RegexOn TK_REGEX RegexOff RegexFlags /* 142 */ { $$ = emit_regex_literal(script, $3, $5); }
    | '-' Expression %prec TK_UNARY         /* 143 */ { emit_op(script, NEG); $$ = $2; }
    | '+' Expression %prec TK_UNARY         /* 144 */ { $$ = $2; }
    | '~' Expression %prec TK_UNARY         /* 145 */ { emit_op(script, BIT_NOT); $$ = $2; }
    | TK_VOID Expression %prec TK_UNARY     /* 146 */ { emit_op(script, VOID); $$ = $2; }
    | TK_TYPEOF Expression %prec TK_UNARY   /* 147 */ { emit_op(script, TYPEOF); $$ = $2; }
    | Expression '+' Expression             /* 148 */ { emit_op(script, ADD); }
    | Expression '-' Expression             /* 149 */ { emit_op(script, SUB); }
    | Expression '*' Expression             /* 150 */ { emit_op(script, MUL); }
    | Expression '/' Expression             /* 151 */ { emit_op(script, DIV); }
    | Expression '%' Expression             /* 152 */ { emit_op(script, MOD); }
    | Expression '^' Expression             /* 153 */ { emit_op(script, BIT_XOR); }
    | Expression '&' Expression             /* 154 */ { emit_op(script, BIT_AND); }
    | Expression '|' Expression             /* 155 */ { emit_op(script, BIT_OR); }
    | Expression TK_GT Expression           /* 156 */ { emit_op(script, GT); }
    | Expression TK_GE Expression           /* 157 */ { emit_op(script, GE); }
    | Expression TK_LT Expression           /* 158 */ { emit_op(script, LT); }
    | Expression TK_LE Expression           /* 159 */ { emit_op(script, LE); }
    | Expression TK_EQ Expression           /* 160 */ { emit_op(script, EQ); }
    | Expression TK_STRICT_EQ Expression    /* 161 */ { emit_op(script, STRICT_EQ); }
    | Expression TK_NE Expression           /* 162 */ { emit_op(script, NE); }
    | Expression TK_STRICT_NE Expression    /* 163 */ { emit_op(script, STRICT_NE); }
    | Expression TK_AND Expression          /* 164 */ { emit_op(script, AND); }
    | Expression TK_OR Expression           /* 165 */ { emit_op(script, OR); }
    | Expression TK_LSHIFT Expression       /* 166 */ { emit_op(script, SHL); }
    | Expression TK_RSHIFT Expression       /* 167 */ { emit_op(script, SHR); }
    | Expression TK_URSHIFT Expression      /* 168 */ { emit_op(script, USHR); }
    | Expression TK_IN Expression           /* 169 */ { emit_op(script, IN); }
    | Expression TK_INSTANCEOF Expression   /* 170 */ { emit_op(script, INSTANCEOF); }
    | Expression ',' Expression             /* 171 */ { emit_op(script, COMMA); }
    | TK_NOT Expression %prec TK_UNARY      /* 172 */ { emit_op(script, NOT); $$ = $2; }
    | Expression '?' Expression ':' Expression /* 173 */ { emit_op(script, CONDITIONAL); }
    ;

/* A for initialiser: no `in` operator. */
ExpressionNoIn
    : NewExpression                         /* 174 */ { emit_op(script, DEREF); }
    | CallExpression                        /* 175 */ { emit_op(script, DEREF); }
    | ArrayLiteral                          /* 176 */
    | ObjectLiteral                         /* 177 */
    | IncDecExpression                      /* 178 */
    | DeleteExpression                      /* 179 */
    | FunctionExpression                    /* 180 */
    | Assignment                            /* 181 */
    | '/' RegexOn TK_REGEX RegexOff RegexFlags /* 184 */ { $$ = emit_regex_literal(script, $3, $5); }
    | '-' ExpressionNoIn %prec TK_UNARY     /* 185 */ { emit_op(script, NEG); $$ = $2; }
    | '+' ExpressionNoIn %prec TK_UNARY     /* 186 */ { $$ = $2; }
    | '~' ExpressionNoIn %prec TK_UNARY     /* 187 */ { emit_op(script, BIT_NOT); $$ = $2; }
    | TK_VOID ExpressionNoIn %prec TK_UNARY /* 188 */ { emit_op(script, VOID); $$ = $2; }
    | TK_TYPEOF ExpressionNoIn %prec TK_UNARY /* 189 */ { emit_op(script, TYPEOF); $$ = $2; }
    | ExpressionNoIn '+' ExpressionNoIn     /* 190 */ { emit_op(script, ADD); }
    | ExpressionNoIn '-' ExpressionNoIn     /* 191 */ { emit_op(script, SUB); }
    | ExpressionNoIn '*' ExpressionNoIn     /* 192 */ { emit_op(script, MUL); }
    | ExpressionNoIn '/' ExpressionNoIn     /* 193 */ { emit_op(script, DIV); }
    | ExpressionNoIn '%' ExpressionNoIn     /* 194 */ { emit_op(script, MOD); }
    | ExpressionNoIn '^' ExpressionNoIn     /* 195 */ { emit_op(script, BIT_XOR); }
    | ExpressionNoIn '&' ExpressionNoIn     /* 196 */ { emit_op(script, BIT_AND); }
    | ExpressionNoIn '|' ExpressionNoIn     /* 197 */ { emit_op(script, BIT_OR); }
    | ExpressionNoIn TK_GT ExpressionNoIn   /* 198 */ { emit_op(script, GT); }
    | ExpressionNoIn TK_GE ExpressionNoIn   /* 199 */ { emit_op(script, GE); }
    | ExpressionNoIn TK_LT ExpressionNoIn   /* 200 */ { emit_op(script, LT); }
    | ExpressionNoIn TK_LE ExpressionNoIn   /* 201 */ { emit_op(script, LE); }
    | ExpressionNoIn TK_EQ ExpressionNoIn   /* 202 */ { emit_op(script, EQ); }
    | ExpressionNoIn TK_STRICT_EQ ExpressionNoIn /* 203 */ { emit_op(script, STRICT_EQ); }
    | ExpressionNoIn TK_NE ExpressionNoIn   /* 204 */ { emit_op(script, NE); }
    | ExpressionNoIn TK_STRICT_NE ExpressionNoIn /* 205 */ { emit_op(script, STRICT_NE); }
    | ExpressionNoIn TK_AND ExpressionNoIn  /* 206 */ { emit_op(script, AND); }
    | ExpressionNoIn TK_OR ExpressionNoIn   /* 207 */ { emit_op(script, OR); }
    | ExpressionNoIn TK_LSHIFT ExpressionNoIn /* 208 */ { emit_op(script, SHL); }
    | ExpressionNoIn TK_RSHIFT ExpressionNoIn /* 209 */ { emit_op(script, SHR); }
    | ExpressionNoIn TK_URSHIFT ExpressionNoIn /* 210 */ { emit_op(script, USHR); }
    | ExpressionNoIn TK_INSTANCEOF ExpressionNoIn /* 211 */ { emit_op(script, INSTANCEOF); }
    | ExpressionNoIn ',' ExpressionNoIn     /* 212 */ { emit_op(script, COMMA); }
    | TK_NOT ExpressionNoIn %prec TK_UNARY  /* 213 */ { emit_op(script, NOT); $$ = $2; }
    | ExpressionNoIn '?' Expression ':' ExpressionNoIn /* 214 */ { emit_op(script, CONDITIONAL); }
    ;

/* Call arguments, array elements, object-literal values: no comma operator. */
AssignmentExpression
    : NewExpression                         /* 215 */ { emit_op(script, DEREF); }
    | CallExpression                        /* 216 */ { emit_op(script, DEREF); }
    | ArrayLiteral                          /* 217 */
    | ObjectLiteral                         /* 218 */
    | IncDecExpression                      /* 219 */
    | DeleteExpression                      /* 220 */
    | FunctionExpression                    /* 221 */
    | Assignment                            /* 222 */
    | '/' RegexOn TK_REGEX RegexOff RegexFlags /* 225 */ { $$ = emit_regex_literal(script, $3, $5); }
    | '-' AssignmentExpression %prec TK_UNARY /* 226 */ { emit_op(script, NEG); $$ = $2; }
    | '+' AssignmentExpression %prec TK_UNARY /* 227 */ { $$ = $2; }
    | '~' AssignmentExpression %prec TK_UNARY /* 228 */ { emit_op(script, BIT_NOT); $$ = $2; }
    | TK_VOID AssignmentExpression %prec TK_UNARY /* 229 */ { emit_op(script, VOID); $$ = $2; }
    | TK_TYPEOF AssignmentExpression %prec TK_UNARY /* 230 */ { emit_op(script, TYPEOF); $$ = $2; }
    | AssignmentExpression '+' AssignmentExpression /* 231 */ { emit_op(script, ADD); }
    | AssignmentExpression '-' AssignmentExpression /* 232 */ { emit_op(script, SUB); }
    | AssignmentExpression '*' AssignmentExpression /* 233 */ { emit_op(script, MUL); }
    | AssignmentExpression '/' AssignmentExpression /* 234 */ { emit_op(script, DIV); }
    | AssignmentExpression '%' AssignmentExpression /* 235 */ { emit_op(script, MOD); }
    | AssignmentExpression '^' AssignmentExpression /* 236 */ { emit_op(script, BIT_XOR); }
    | AssignmentExpression '&' AssignmentExpression /* 237 */ { emit_op(script, BIT_AND); }
    | AssignmentExpression '|' AssignmentExpression /* 238 */ { emit_op(script, BIT_OR); }
    | AssignmentExpression TK_GT AssignmentExpression /* 239 */ { emit_op(script, GT); }
    | AssignmentExpression TK_GE AssignmentExpression /* 240 */ { emit_op(script, GE); }
    | AssignmentExpression TK_LT AssignmentExpression /* 241 */ { emit_op(script, LT); }
    | AssignmentExpression TK_LE AssignmentExpression /* 242 */ { emit_op(script, LE); }
    | AssignmentExpression TK_EQ AssignmentExpression /* 243 */ { emit_op(script, EQ); }
    | AssignmentExpression TK_STRICT_EQ AssignmentExpression /* 244 */ { emit_op(script, STRICT_EQ); }
    | AssignmentExpression TK_NE AssignmentExpression /* 245 */ { emit_op(script, NE); }
    | AssignmentExpression TK_STRICT_NE AssignmentExpression /* 246 */ { emit_op(script, STRICT_NE); }
    | AssignmentExpression TK_AND AssignmentExpression /* 247 */ { emit_op(script, AND); }
    | AssignmentExpression TK_OR AssignmentExpression /* 248 */ { emit_op(script, OR); }
    | AssignmentExpression TK_LSHIFT AssignmentExpression /* 249 */ { emit_op(script, SHL); }
    | AssignmentExpression TK_RSHIFT AssignmentExpression /* 250 */ { emit_op(script, SHR); }
    | AssignmentExpression TK_URSHIFT AssignmentExpression /* 251 */ { emit_op(script, USHR); }
    | AssignmentExpression TK_IN AssignmentExpression /* 252 */ { emit_op(script, IN); }
    | AssignmentExpression TK_INSTANCEOF AssignmentExpression /* 253 */ { emit_op(script, INSTANCEOF); }
    | TK_NOT AssignmentExpression %prec TK_UNARY /* 254 */ { emit_op(script, NOT); $$ = $2; }
    | AssignmentExpression '?' Expression ':' AssignmentExpression /* 255 */ { emit_op(script, CONDITIONAL); }
    ;

DeleteExpression
    : TK_DELETE MemberExpression            /* 256 */ { emit_op(script, DELETE); $$ = $2; }
    | TK_DELETE '(' MemberExpression ')'    /* 257 */ { emit_op(script, DELETE); $$ = $3; }
    ;

IncDecExpression
    : TK_INCREMENT MemberExpression         /* 258 */ { emit_op(script, PRE_INC); $$ = $2; }
    | TK_DECREMENT MemberExpression         /* 259 */ { emit_op(script, PRE_DEC); $$ = $2; }
    | MemberExpression TK_INCREMENT         /* 260 */ { emit_op(script, POST_INC); }
    | MemberExpression TK_DECREMENT         /* 261 */ { emit_op(script, POST_DEC); }
    ;

DeclTop
    : %empty                                /* 262 */ { begin_function(script, $<property>0); $$ = script->code_length; }
    ;

DeclParams
    : %empty                                /* 263 */ { open_function_scope(script); $$ = script->code_length; }
    ;

FunctionDeclaration
    : TK_FUNCTION FunctionName DeclTop '(' DeclParams Hole Hole FormalParameters ')' '{' StatementList '}' /* 264 */
        {
            end_function_declaration(script, $2, $8, $6);
            $$ = $3;
        }
    ;

FunctionName
    : TK_IDENTIFIER                         /* 265 */ { $$ = function_name(script, $1); }
    | TK_FUNCTION_NAME                      /* 266 */
    ;

Arguments
    : '(' ')'                               /* 267 */ { $$ = 0; }
    | '(' ArgumentList ')'                  /* 268 */ { $$ = $2; }
    ;

ArgumentList
    : AssignmentExpression                  /* 269 */ { $$ = 1; }
    | ArgumentList ',' AssignmentExpression /* 270 */ { $$ = $1 + 1; }
    ;

FormalParameters
    : %empty                                /* 271 */ { $$ = 0; }
    | TK_IDENTIFIER                         /* 272 */ { bind_parameter(script, 1, $1); $$ = 1; }
    | FormalParameters ',' TK_IDENTIFIER    /* 273 */ { bind_parameter(script, $1 + 1, $3); $$ = $1 + 1; }
    ;

%%
