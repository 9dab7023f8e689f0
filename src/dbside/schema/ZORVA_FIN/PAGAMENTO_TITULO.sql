-- A payment of a payable title; ID_TITULO_PAGAR_MODALIDADE names the modality it settled.
CREATE TABLE ZORVA_FIN.PAGAMENTO_TITULO (
    SEQUENCIAL_PAGAMENTO_TITULO  NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR      NUMBER(10),
    ID_TITULO_PAGAR_MODALIDADE   NUMBER(10),
    VALOR_PAGO                   NUMBER(15,2),
    -- The bank movement that paid it, when and how, its amounts (in MOEDA_PAGAMENTO at the
    -- movement's rate VALOR_COTACAO), who recorded it.
    SEQUENCIAL_MOVIMENTO         NUMBER(10),
    DATA_PAGAMENTO               DATE,
    CODIGO_TIPO_BAIXA            NUMBER(10),
    VALOR_BRUTO                  NUMBER(15,2),
    ACRESCIMO1                   NUMBER(15,2),
    ACRESCIMO2                   NUMBER(15,2),
    DESCONTO1                    NUMBER(15,2),
    DESCONTO2                    NUMBER(15,2),
    VALOR_LIQUIDO                NUMBER(15,2),
    VALOR_COTACAO                NUMBER(15,6),
    MOEDA_PAGAMENTO              NUMBER(10),
    OBSERVACAO                   VARCHAR2(2000),
    USUARIO                      VARCHAR2(30),
    DATA_CRIACAO                 DATE
);
