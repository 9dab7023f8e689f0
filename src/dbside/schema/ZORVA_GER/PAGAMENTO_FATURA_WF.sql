-- Invoice payments of payable titles waiting in the approval workflow (SITUACAO 'P' pending).
CREATE TABLE ZORVA_GER.PAGAMENTO_FATURA_WF (
    ID_PAGAMENTO_FATURA_WF        NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_TITULO_PAGAR       NUMBER(10),
    SEQUENCIAL_FATURA             NUMBER(10),
    ID_NOTA_DEVOLUCAO_ABATIMENTO  NUMBER(10),
    SITUACAO                      VARCHAR2(1),
    DATA_PAGAMENTO                DATE,
    CODIGO_TIPO_BAIXA             NUMBER(10),
    VALOR_BRUTO                   NUMBER(15,2),
    ACRESCIMO1                    NUMBER(15,2),
    ACRESCIMO2                    NUMBER(15,2),
    DESCONTO1                     NUMBER(15,2),
    DESCONTO2                     NUMBER(15,2),
    VALOR_LIQUIDO                 NUMBER(15,2),
    OBSERVACAO                    VARCHAR2(2000),
    USUARIO                       VARCHAR2(30),
    DATA_CRIACAO                  DATE
);
