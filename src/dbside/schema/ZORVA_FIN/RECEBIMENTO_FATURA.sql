-- Receipts of a title through an invoice payment, with its retention voucher.
CREATE TABLE ZORVA_FIN.RECEBIMENTO_FATURA (
    ID_RECEBIMENTO_FATURA        NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER    NUMBER(10),
    DATA_RECEBIMENTO             DATE,
    USUARIO                      VARCHAR2(30),
    DATA_CRIACAO                 DATE,
    CODIGO_TIPO_BAIXA            NUMBER(10),
    VALOR                        NUMBER(15,2),
    ACRESCIMO1                   NUMBER(15,2),
    ACRESCIMO2                   NUMBER(15,2),
    DESCONTO1                    NUMBER(15,2),
    DESCONTO2                    NUMBER(15,2),
    VALOR_LIQUIDO                NUMBER(15,2),
    NUMERO_COMPROVANTE_RETENCAO  VARCHAR2(30),
    DATA_PAGAMENTO               DATE,
    NUMERO_FATURA                VARCHAR2(30),
    OBSERVACAO                   VARCHAR2(2000),
    -- The settlement as the settlement screen writes it: the type, the date, the gross and net
    -- values, two surcharges and two discounts with their ledger accounts, and a note.
    VALOR_BRUTO                NUMBER(12,2),
    DATA                       DATE,
    CONTA_ACRESCIMO1           NUMBER(10),
    CONTA_ACRESCIMO2           NUMBER(10),
    CONTA_DESCONTO1            NUMBER(10),
    CONTA_DESCONTO2            NUMBER(10),
    -- Key of a settlement written by the settlement screen (from SQ_RECEBIMENTO_FATURA).
    SEQUENCIAL_RECEBIMENTO_FATURA  NUMBER(10)
);
