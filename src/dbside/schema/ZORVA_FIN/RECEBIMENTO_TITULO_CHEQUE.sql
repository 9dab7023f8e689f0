-- Receipts of a title by pre-dated cheque, with the cheque's bank, agency, account and number.
CREATE TABLE ZORVA_FIN.RECEBIMENTO_TITULO_CHEQUE (
    SEQUENCIAL_RECEBIMENTO_CHEQUE  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER      NUMBER(10),
    DATA_RECEBIMENTO               DATE,
    USUARIO                        VARCHAR2(30),
    DATA_CRIACAO                   DATE,
    CODIGO_TIPO_BAIXA              NUMBER(10),
    VALOR                          NUMBER(15,2),
    ACRESCIMO1                     NUMBER(15,2),
    ACRESCIMO2                     NUMBER(15,2),
    DESCONTO1                      NUMBER(15,2),
    DESCONTO2                      NUMBER(15,2),
    VALOR_LIQUIDO                  NUMBER(15,2),
    NUMERO_CHEQUE                  NUMBER(10),
    CODIGO_BANCO                   NUMBER(5),
    CODIGO_AGENCIA                 NUMBER(10),
    NUMERO_CONTA                   VARCHAR2(20),
    -- The settlement as the settlement screen writes it: the type, the date, the gross and net
    -- values, two surcharges and two discounts with their ledger accounts, and a note.
    VALOR_BRUTO                NUMBER(12,2),
    DATA                       DATE,
    CONTA_ACRESCIMO1           NUMBER(10),
    CONTA_ACRESCIMO2           NUMBER(10),
    CONTA_DESCONTO1            NUMBER(10),
    CONTA_DESCONTO2            NUMBER(10),
    OBSERVACAO                     VARCHAR2(512),
    -- The settlement's key as the settlement screen draws it (ZORVA_FIN.SQ_RECEBIMENTO_TITULO_CHEQUE).
    ID_RECEBIMENTO_TITULO_CHEQUE  NUMBER(10)
);
