-- IVA retention vouchers given to suppliers: the voucher's number and date, the payment, the
-- transaction's values with and without IVA and the amounts retained at 5 and 10 percent, in the
-- currency of the index.
CREATE TABLE ZORVA_FIS.COMPROVANTE_RETENCAO_IVA (
    ID_RELACIONAMENTO_RETENCAO_IVA  NUMBER(10) NOT NULL PRIMARY KEY,
    CODIGO_EMPRESA                  NUMBER(4),
    NUMERO_COMPROVANTE              VARCHAR2(20),
    DATA_PAGAMENTO                  DATE,
    ID_ENTIDADE_FORNECEDOR          NUMBER(10),
    DATA_CRIACAO                    DATE,
    VALOR_TRANSACAO                 NUMBER(15,2),
    IVA_INCLUIDO                    NUMBER(15,2),
    VALOR_TOTAL_TRANSACAO           NUMBER(15,2),
    RETENCAO_5                      NUMBER(15,2),
    RETENCAO_10                     NUMBER(15,2),
    CODIGO_INDICE                   NUMBER(10)
);
