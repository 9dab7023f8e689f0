-- The settlements of payable titles a reversal undid: the reversed movement with its date, user
-- and amounts as they were paid.
CREATE TABLE ZORVA_FIN.ESTORNO_PAGAMENTO_TITULO (
    SEQUENCIAL_ESTORNO_TITULO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_ESTORNO         NUMBER(10),
    SEQUENCIAL_TITULO_PAGAR    NUMBER(10),
    SEQUENCIAL_MOVIMENTO       NUMBER(10),
    DATA_PAGAMENTO             DATE,
    USUARIO                    VARCHAR2(30),
    DATA_CRIACAO               DATE,
    CODIGO_TIPO_BAIXA          NUMBER(10),
    VALOR_BRUTO                NUMBER(15,2),
    ACRESCIMO1                 NUMBER(15,2),
    ACRESCIMO2                 NUMBER(15,2),
    DESCONTO1                  NUMBER(15,2),
    DESCONTO2                  NUMBER(15,2),
    VALOR_LIQUIDO              NUMBER(15,2),
    VALOR_COTACAO              NUMBER(15,6),
    MOEDA_PAGAMENTO            NUMBER(10),
    OBSERVACAO                 VARCHAR2(2000)
);
