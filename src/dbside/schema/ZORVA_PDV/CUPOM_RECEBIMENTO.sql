-- Receipts of a coupon. ORIGEM: 'T' card through TEF, 'M' (or null) manual.
CREATE TABLE ZORVA_PDV.CUPOM_RECEBIMENTO (
    ID_CUPOM_RECEBIMENTO          NUMBER(15) NOT NULL PRIMARY KEY,
    ID_CUPOM                      NUMBER(15) NOT NULL,
    ID_FORMA_PAGAMENTO            NUMBER(10),
    VALOR                         NUMBER(15,2),
    ORIGEM                        VARCHAR2(1),
    ID_CARTAO_OPERADORA           NUMBER(10),
    NOME_ADM_CARTAO               VARCHAR2(60),
    REDE_CARTAO                   VARCHAR2(60),
    PROTOCOLO_AUTORIZACAO         VARCHAR2(40),
    RECEBIMENTO_ENVIADO           NUMBER(1)
);
