CREATE TABLE ZORVA_FIN.BANCO (
    CODIGO_BANCO  NUMBER(5) NOT NULL PRIMARY KEY,
    NOME          VARCHAR2(100),
    -- The account a title of this bank is charged on when it names none.
    SEQ_CONTA_CORRENTE_DEFAULT  NUMBER(10),
    -- The bank's own account, proposed for a title whose bank changes.
    SEQUENCIAL_CONTA_CORRENTE   NUMBER(10),
    -- 1: titles typed on its accounts move to the account's correspondent account.
    BANCO_CORRESPONDENTE        NUMBER(1),
    -- Nosso-número counter: "B" one per bank (NUMERO_BOLETO here; also when null), "C" one per account.
    TIPO_NUMERACAO_BOLETO       VARCHAR2(1),
    NUMERO_BOLETO               NUMBER(20)
);
