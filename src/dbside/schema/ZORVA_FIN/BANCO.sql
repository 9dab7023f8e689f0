CREATE TABLE ZORVA_FIN.BANCO (
    CODIGO_BANCO  NUMBER(5) NOT NULL PRIMARY KEY,
    NOME          VARCHAR2(100),
    -- The account a title of this bank is charged on when it names none.
    SEQ_CONTA_CORRENTE_DEFAULT  NUMBER(10),
    -- Boleto numbering: TIPO_NUMERACAO_BOLETO "B" (or null) counts the nosso número here, "C" in each
    -- account; NUMERO_BOLETO is the last number given, within NOSSO_NUMERO_INI..NOSSO_NUMERO_FIM, with a
    -- warning QUANTIDADE_RESTA_MSG numbers before the end when FLAG_MENSAGEM is 1. NUMERO_DOCUMENTO_BOLETO
    -- "P" prints the order number, "N" the invoice number as the document number. The boleto text
    -- and payment place of the bank, and its beneficiary code when it numbers per bank.
    TIPO_NUMERACAO_BOLETO          VARCHAR2(1),
    NUMERO_DOCUMENTO_BOLETO        VARCHAR2(1),
    LOCAL_PAGAMENTO                VARCHAR2(200),
    OBSERVACAO_BOLETO              VARCHAR2(4000),
    CODIGO_CEDENTE                 VARCHAR2(20),
    DIGITO_CEDENTE                 VARCHAR2(2),
    NUMERO_BOLETO                  NUMBER(17),
    NOSSO_NUMERO_INI               NUMBER(17),
    NOSSO_NUMERO_FIM               NUMBER(17),
    QUANTIDADE_RESTA_MSG           NUMBER(10),
    FLAG_MENSAGEM                  NUMBER(1),
    -- The file layout of the bank's electronic payments ("CNAB 240", else its own).
    LEIAUTE_PAGFOR  VARCHAR2(20),
    -- The bank's own account, proposed for a title whose bank changes.
    SEQUENCIAL_CONTA_CORRENTE   NUMBER(10),
    -- 1: titles typed on its accounts move to the account's correspondent account.
    BANCO_CORRESPONDENTE        NUMBER(1),
    -- A receipt layout of its own for boletos printed through the CobreBemX component.
    HTML_BOLETO_COBREBEMX       CLOB
);
