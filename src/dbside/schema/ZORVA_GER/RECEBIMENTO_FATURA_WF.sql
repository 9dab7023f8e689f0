-- Invoice receipts waiting in the approval workflow (SITUACAO 'P' pending).
CREATE TABLE ZORVA_GER.RECEBIMENTO_FATURA_WF (
    ID_RECEBIMENTO_FATURA_WF     NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_RECEBER    NUMBER(10),
    SITUACAO                     VARCHAR2(1),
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
    OBSERVACAO                   VARCHAR2(2000)
);
